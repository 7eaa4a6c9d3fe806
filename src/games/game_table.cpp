// The nine games in menu order, each with its first and replay entry.
#include "games/game_table.h"

#include "games/game_entries.h"

namespace kal {

const GameTable& AllGames() {
  static const GameTable table = {{
      {},                                        // 0 ends the program; it has no game
      {&NoahsArkGame, &NoahsArkGame},            // 1 Noah's ark
      {&MannaGame, &MannaReplay},                // 2 Manna from heaven
      {&QuailGame, &QuailReplay},                // 3 The quail game
      {&MosesRodGame, &MosesRodReplay},          // 4 Moses' rod
      {&ExodusGame, &ExodusReplay},              // 5 The Exodus game
      {&DanielGame, &DanielGame},                // 6 Daniel and the lions
      {&MansionsGame, &MansionsReplay},          // 7 Heavenly mansions
      {&ChurchGrowthGame, &ChurchGrowthReplay},  // 8 The church growth game
      {&RaptureGame, &RaptureReplay},            // 9 The rapture game
  }};
  return table;
}

}  // namespace kal
