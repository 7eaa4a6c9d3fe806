// Exodus at the edges of its band draws: a band's left column on either
// side of the last one that still brings a band, at the hardest, the
// easiest and a fractional difficulty, and bands on the top and bottom rows
// of the field.
#include <gtest/gtest.h>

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
      {"1", 2, 74, true},   {"1", 17, 75, false}, {"1", 9, 85, false},   {"50", 17, 74, true},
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
        const bool band = c.placed && row >= c.row && row <= c.row + 1 && column >= c.column && column <= c.column + 2;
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

}  // namespace
}  // namespace kal
