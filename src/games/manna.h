// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

struct MannaVars {
  float speed = 0;         // units each tick of the fall waits; 1 to 1000, kept for replays
  float basketColumn = 0;  // column of the basket's "U" on row 21; even, 2 to 70
  float caught = 0;        // pieces caught in this game
  float piece = 0;         // number of the falling piece, 0 to 20; 21 ends the game
  float sunShown = 0;      // 1 once the sun has been drawn in this game
  float mannaRow = 0;      // row of the falling piece; 0 is shown on row 1
  float mannaColumn = 0;   // column of the falling piece; even, 10 to 52
  std::string pressedKey;  // the key taken in this tick, upper-cased; "" for none
};

}  // namespace kal
