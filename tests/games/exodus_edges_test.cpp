// Exodus at the edges of its band draws: a band's left column on either
// side of the last one that still brings a band, at the hardest, the
// easiest and a fractional difficulty, and bands on the top and bottom rows
// of the field.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::FindState;
using test::Harness;

// The first state whose next two draws put a band's top row and left column
// where wanted, at `difficulty`.
std::uint32_t StateForBand(float difficulty, int row, int column) {
  return FindState([&](RandomSource& r) {
    const int drawnRow = DrawInRange(r.Next(), 16, 2);
    return drawnRow == row && DrawInRange(r.Next(), 3 * difficulty + 80, 3) == column;
  });
}

// A column of 74 puts the band's right edge on the field's last column, 76;
// one column more is past the field and brings no band. The last column a
// range can give (85 at difficulty 1, 232 at 50, 90 at 2.5) brings none.
TEST(ExodusBandEdges, ABandComesUpToColumn74AndNeverFurther) {
  struct Case {
    const char* difficulty;
    int row;
    int column;
    bool placed;
  } cases[] = {
      {"1", 2, 74, true},   {"1", 17, 75, false},  {"1", 9, 85, false},  {"50", 17, 74, true},
      {"50", 2, 75, false}, {"50", 9, 232, false}, {"2.5", 17, 3, true}, {"2.5", 2, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("difficulty ") + c.difficulty + ", band at " + std::to_string(c.row) + "," +
                 std::to_string(c.column));
    Harness h;
    h.random.SetState(StateForBand(std::stof(c.difficulty), c.row, c.column));
    // One step east; the script ends at the first poll that finds no key.
    h.platform.TypeText(std::string(c.difficulty) + "\rE");
    h.platform.EndAt(0);
    h.RunStep([&] { ExodusGame(h.program); });
    ASSERT_EQ(h.program.vars.exodus.israelitesColumn, 4);
    ASSERT_EQ(h.program.vars.exodus.bandColumn, c.column);
    for (int row = 2; row <= 18; ++row) {
      for (int column = 3; column <= 76; ++column) {
        const bool band =
            c.placed && row >= c.row && row <= c.row + 1 && column >= c.column && column <= c.column + 2;
        EXPECT_EQ(h.program.vars.grid[row][column], band ? 1 : 0) << row << "," << column;
        char shown = band ? 'A' : ' ';
        // The trail mark is printed before the band, the "I" after it.
        if (row == 18 && column == 3 && !band) shown = '+';
        if (row == 18 && column == 4) shown = 'I';
        if (row == 2 && column == 76 && !band) shown = 'P';
        EXPECT_EQ(h.Row(row)[column], shown) << row << "," << column;
      }
    }
    // The walls stand where they were: a band never reaches past the field.
    EXPECT_EQ(h.Row(1).substr(1, 78), std::string(78, '*'));
    EXPECT_EQ(h.Row(19).substr(1, 78), std::string(78, '*'));
    for (int row = 1; row <= 19; ++row) EXPECT_EQ(h.Row(row).substr(77, 2), "**") << "row " << row;
  }
}

// Whether `steps` keys from the start of a march at difficulty 50 meet no
// band, then the roll of the battle that follows.
int RollAfterAClearWay(RandomSource& r, const std::string& steps) {
  std::array<std::array<bool, 81>, 27> band{};
  int row = 18;
  int column = 3;
  for (char key : steps) {
    row += key == 'N' ? -1 : key == 'S' ? 1 : 0;
    column += key == 'E' ? 1 : key == 'W' ? -1 : 0;
    if (band[row][column]) return 0;
    const int bandRow = DrawInRange(r.Next(), 16, 2);
    const int bandColumn = DrawInRange(r.Next(), 230, 3);
    if (bandColumn > 74) continue;
    for (int dr = 0; dr < 2; ++dr) {
      for (int dc = 0; dc < 3; ++dc) band[bandRow + dr][bandColumn + dc] = true;
    }
  }
  return DrawInRange(r.Next(), 5, 1);
}

// A battle next to the walls blanks the wall cells its cells fall on: roll
// 2 in the top row of the field clears the three cells above, in the wall;
// roll 5 in the last column clears the Israelites' cell and the two right
// of it, the side wall. Roll 4 clears both the cell above and the three
// from the Israelites' own: in the top row the cell above is in the wall; in
// the last column the two right of theirs are, while the cell above is in
// the field and the side wall of the row above stands.
TEST(ExodusBattleEdges, BattleBesideTheWallsBlanksTheWall) {
  struct Case {
    std::string steps;
    int roll;
    int row;
    int column;  // the first cell blanked in the wall's row
    int width;
  } cases[] = {
      {std::string(16, 'N'), 2, 1, 2, 3},   {std::string(16, 'N'), 3, 1, 3, 1},
      {std::string(16, 'N'), 4, 1, 3, 1},   {std::string(73, 'E'), 5, 18, 76, 3},
      {std::string(73, 'E'), 4, 18, 76, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.steps[0]) + " x " + std::to_string(c.steps.size()) + ", roll " +
                 std::to_string(c.roll));
    Harness h;
    h.random.SetState(FindState([&](RandomSource& r) { return RollAfterAClearWay(r, c.steps) == c.roll; }));
    h.platform.TypeText("50\r" + c.steps + "X");
    h.platform.EndAt(0);
    h.RunStep([&] { ExodusGame(h.program); });
    ASSERT_EQ(h.program.vars.exodus.timesDrivenBack, 0);
    ASSERT_EQ(h.program.vars.shared.battleRoll, c.roll);
    const std::string wall =
        c.row == 1 ? std::string(78, '*') : std::string(78, ' ').replace(0, 2, "**").replace(76, 2, "**");
    std::string expected = wall;
    expected.replace(c.column - 1, c.width, std::string(c.width, ' '));
    if (c.row == 18) expected.replace(2, 73, h.Row(18).substr(3, 73));
    EXPECT_EQ(h.Row(c.row).substr(1, 78), expected);
    if (c.roll == 4) {
      // The part of roll 4 that stays in the field: the three cells from the
      // Israelites' own (their "+" too), or the cell above them.
      const int row = static_cast<int>(h.program.vars.exodus.israelitesRow);
      const int column = static_cast<int>(h.program.vars.exodus.israelitesColumn);
      if (c.row == 1) {
        EXPECT_EQ(h.Row(row).substr(column, 3), "   ");
        for (int across = 0; across < 3; ++across) EXPECT_EQ(h.program.vars.grid[row][column + across], 0);
      } else {
        EXPECT_EQ(h.Row(row - 1)[column], ' ');
        EXPECT_EQ(h.program.vars.grid[row - 1][column], 0);
      }
    }
    // The rest of the walls stand.
    EXPECT_EQ(h.Row(19).substr(1, 78), std::string(78, '*'));
    EXPECT_EQ(h.Row(17).substr(77, 2), "**");
  }
}

}  // namespace
}  // namespace kal
