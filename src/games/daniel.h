// The variables of this game, kept in the program's one state struct.
#pragma once

#include <array>
#include <string>

namespace kal {

// The den lives in the shared Grid: cell [column 1..20][row 1..10] is 0 for
// an empty cell, 1 for a pit, 2 for a lion, 3 for Daniel. The reseed bias
// (seedBias) is the shared storage Exodus leaves its last battle roll in.
struct DanielVars {
  // A den position; the loop counters of the reset and the drawing, the
  // cell being tried while pieces are placed, Daniel's cell during a turn.
  float denColumn = 0;
  float denRow = 0;
  // Den row and column of piece k, 1 to 21: lions 1 to 5, Daniel 6, inner
  // pits 7 to 21. Entry 0 is unused.
  std::array<float, 22> pieceRow{};
  std::array<float, 22> pieceColumn{};
  float pieceIndex = 0;   // the piece being placed, or the lion moving
  float lionsLeft = 0;    // the lion count under the den
  float danielMoves = 0;  // digit keys taken this game of the den, 5 and 0 too
  float denOutcome = 0;   // 4 play on, 1 in a pit, 2 a lion has him, 3 no lion left
  float danielWins = 0;   // games of the den won this visit
  float denGames = 0;     // games of the den started this visit
  std::string danielKey;  // the key taken at the move prompt, upper-cased
  float moveDigit = 0;    // that key's character code minus 48
};

}  // namespace kal
