// Games that share storage meet the values another game left there: an
// Exodus game's difficulty is where Moses' rod looks for its water.
#include <gtest/gtest.h>

#include <string>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using test::ScriptedPlatform;
using Event = ScriptedPlatform::Event;

const std::string kExodusKeys = "INPUT N, S, E OR W AND X FOR BATTLE (OR 8, 2, 6 OR 4 AND 5 FOR BATTLE)";
const std::string kExodusOver = std::string(34, ' ') + "GAME OVER";

TEST(SharedStorageTest, MosesRodWithNoRockFindsItsWaterWhereExodusLeftItsDifficulty) {
  Harness h;
  h.platform.TypeTextAt(0, "5");
  h.platform.TypeText("25\r");
  float exodusLeft = 0;
  bool exodusOver = false;
  std::string waterRow;
  std::string resultRow;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    // The pause before the play-again question of Moses' rod shows the
    // game's last screen.
    if (exodusOver && e.kind == Event::Kind::Sleep && e.units == 2500 && resultRow.empty()) {
      waterRow = h.Text(0);
      resultRow = h.Text(22);
    }
    if (e.kind != Event::Kind::Poll || exodusOver) return;
    if (h.Text(21) == kExodusKeys) {
      // Battles until one is lost, then into the wall on the band it left,
      // until the fifth drive-back ends the game.
      h.platform.Type(h.program.vars.exodus.timesDrivenBack == 0 ? "X" : "S");
    } else if (h.Text(21) == kExodusOver) {
      exodusOver = true;
      exodusLeft = h.program.vars.shared.difficulty;
      // Back to the menu, Moses' rod with a difficulty that places no rock,
      // and the rod steered to row 0, column 25: eleven moves up and to the
      // left, then four to the left.
      h.platform.Type("N");
      h.platform.TypeText("4");
      h.platform.TypeText("0.5\r");
      h.platform.TypeText(std::string(11, '7') + std::string(4, '4'));
    }
  };
  h.platform.EndAt(1e6);
  h.Run(AllGames());
  ASSERT_TRUE(exodusOver);
  EXPECT_EQ(exodusLeft, 25);
  EXPECT_EQ(h.program.vars.mosesRod.rodLevel, 4);
  EXPECT_EQ(h.program.vars.mosesRod.rodRow, 0);
  EXPECT_EQ(h.program.vars.mosesRod.rodColumn, 25);
  EXPECT_EQ(resultRow, "                YOU FOUND THE ROCK WITH WATER IN 15 MOVES");
  // The water runs along row 0 from the struck place.
  EXPECT_EQ(waterRow, std::string(25, 'v') + " " + std::string(53, 'v'));
}

// The den Daniel is placed in once the first move is asked for: rows 0 to
// 20 of the screen.
std::string Den(const Harness& h) {
  std::string den;
  for (int row = 0; row <= 20; ++row) den += h.Row(row) + "\n";
  return den;
}

// Daniel entered straight at its first entry, from a chosen random state and
// with a chosen value left in the storage Exodus shares with it.
std::string DenFrom(std::uint32_t state, float battleRoll) {
  Harness h;
  h.random.SetState(state);
  h.program.vars.shared.battleRoll = battleRoll;
  h.platform.Type("Y");
  h.RunStep([&] { DanielGame(h.program); });
  return Den(h);
}

TEST(SharedStorageTest, ExodusBattleRollChangesDanielsFirstDen) {
  Harness h;
  h.platform.TypeTextAt(0, "5");
  // At difficulty 2 this game leaves a state whose first draw in the den
  // keeps the roll above 0 for a while; after some other games the first
  // draw takes it to 0 at once and the den is the usual one.
  h.platform.TypeText("2\r");
  bool battled = false;
  bool exodusOver = false;
  float rollLeft = 0;
  std::uint32_t stateAtDaniel = 0;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (exodusOver) {
      // Daniel's question "READY TO BEGIN GAME?" comes after its reseed
      // with 9, which keeps the low byte of the state it was entered with.
      if (e.kind == Event::Kind::Wait && stateAtDaniel == 0 && h.program.vars.shell.menuKey == "6") {
        stateAtDaniel = h.random.State();
      }
      return;
    }
    if (e.kind != Event::Kind::Poll) return;
    if (h.Text(21) == kExodusOver) {
      exodusOver = true;
      rollLeft = h.program.vars.shared.battleRoll;
      h.platform.Type("N");
      h.platform.Type("6");
      h.platform.Type("Y");
      return;
    }
    if (!battled) {
      // One battle, won: from the menu's reseed the roll is 4.
      battled = true;
      h.platform.Type("X");
      return;
    }
    // Then no more battles: straight onto any band beside the Israelites,
    // otherwise north and east by turns, short of the promised land, until
    // the fifth drive-back.
    const ExodusVars& x = h.program.vars.exodus;
    const int r = static_cast<int>(x.israelitesRow), c = static_cast<int>(x.israelitesColumn);
    const Grid& grid = h.program.vars.grid;
    if (grid[r - 1][c] != 0) {
      h.platform.Type("N");
    } else if (grid[r][c + 1] != 0) {
      h.platform.Type("E");
    } else if (grid[r + 1][c] != 0 && r < 18) {
      h.platform.Type("S");
    } else if (grid[r][c - 1] != 0 && c > 3) {
      h.platform.Type("W");
    } else if ((r + c) % 2 == 0 && r > 3) {
      h.platform.Type("N");
    } else if (c < 70) {
      h.platform.Type("E");
    } else {
      h.platform.Type("S");
    }
  };
  h.platform.EndAt(1e7);
  h.Run(AllGames());
  ASSERT_TRUE(exodusOver);
  EXPECT_EQ(rollLeft, 4);
  ASSERT_NE(stateAtDaniel, 0u);
  const std::string den = Den(h);
  EXPECT_EQ(den, DenFrom(stateAtDaniel, 4));
  EXPECT_NE(den, DenFrom(stateAtDaniel, 0));
  EXPECT_EQ(h.program.vars.shared.battleRoll, 0);  // Daniel's own draws wore it down
}

}  // namespace
}  // namespace kal
