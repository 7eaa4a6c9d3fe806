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

}  // namespace
}  // namespace kal
