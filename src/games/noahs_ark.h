// The variables of this game, kept in the program's one state struct.
#pragma once

#include <array>

namespace kal {

// The first guess has no field here: it lives in the shell's choiceNumber.
// The race relies on every field being 0 when a game starts; the game's end
// resets the whole program, which sees to that.
struct NoahsArkVars {
  float secondGuess = 0;
  float elephant = 0;  // 1 to 10: the elephant being drawn or moved
  // Cells 1 to 10: the column of each elephant's picture, 71 at the ark.
  std::array<float, 11> elephantColumn{};
  float finishedCount = 0;           // elephants that have reached the ark
  float guessedFinisher = 0;         // a guessed elephant that arrived in the last step
  float earlierGuessedFinisher = 0;  // a guessed elephant that arrived before that
};

}  // namespace kal
