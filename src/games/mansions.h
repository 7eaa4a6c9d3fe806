// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

// A mansion is only its number: east and west are +1 and -1, south and north
// +10 and -10, with no bounds. The apostle's mansion of the current search
// lives in the shared storage (program.vars.shared.difficulty).
struct MansionsVars {
  float mansionNumber = 0;  // the mansion the player stands in
  float doorPlan = 0;       // which two walls are open, 0 to 3, drawn per visit
  float apostlesFound = 0;  // 0 to 12 in this game
  float mansionsSeen = 0;   // every mansion shown, the first of each search too
  float walkDirection = 0;  // keypad digit of the last move: 8, 2, 4 or 6
  std::string mansionKey;   // the upper-cased key at the direction prompt
};

}  // namespace kal
