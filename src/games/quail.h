// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

// The field lives in the shared Grid: cell [letter 1..26][number 1..10] is
// 0 for grass, 1 for a hidden quail, 2 for a spot already searched.
struct QuailVars {
  float hiddenQuail = 0;  // quail not yet found
  float tries = 0;        // guesses made, repeated ones included
  float coveyLetter = 0;  // first corner of the covey being hidden, 1 to 25
  float coveyNumber = 0;  // 1 to 9
  float guessLetter = 0;  // letter of the current guess, 1 to 26
  float guessNumber = 0;  // number of the current guess, 1 to 10
  std::string letterKey;  // the upper-cased keys of the current guess
  std::string numberKey;
};

}  // namespace kal
