// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

// The game keeps no table of rocks: they exist only on the screen, and the
// water rock is remembered by its cell code in the shared storage
// (waterCell). The rod's cell code after a move lives in choiceNumber.
struct MosesRodVars {
  // The difficulty typed, then the digit of every accepted direction key.
  float rodLevel = 0;
  float rodMoves = 0;         // accepted direction keys this game, 5 included
  float movesSinceRocks = 0;  // moves since the last batch of rocks
  float waterDraw = 0;        // 1: the next rock placed holds the water
  float rodRow = 0;
  float rodColumn = 0;
  float batchSize = 0;  // rocks in the batch being placed
  float rockRow = 0;
  float rockColumn = 0;
  std::string rodKey;  // the key taken, upper-cased
};

}  // namespace kal
