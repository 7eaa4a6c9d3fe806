// Church growth at the edges of its draws: the smallest and largest church
// a level starts with, and the smallest and largest growth after a wrong
// guess at the hardest level and at a fractional one; and where the marks
// land: the corners of their range, on one another, and past the doorway.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::FindState;
using test::Harness;

// What the draws of a game give: the starting membership, and the growth
// after a first wrong guess (drawn once every starting mark has its place).
struct Church {
  int start = 0;
  int growth = 0;
};
Church Draw(RandomSource& r, int level) {
  Church church;
  church.start = DrawInRange(r.Next(), 50, 50) + level;
  for (int mark = 0; mark < church.start; ++mark) {
    r.Next();
    int row = DrawInRange(r.Next(), 17, 2);
    while (row >= 9 && row <= 11) row = DrawInRange(r.Next(), 17, 2);
  }
  church.growth = DrawInRange(r.Next(), level, 2);
  return church;
}

// Each case names its church by the draws; the player guesses 0 first when
// the growth is wanted, then the membership, which must be right.
TEST(ChurchGrowthEdges, SmallestAndLargestChurchAndGrowth) {
  struct Case {
    int level;
    int start;   // 0: any
    int growth;  // 0: guessed right at once
  } cases[] = {{1, 51, 0}, {1, 100, 0}, {25, 75, 0}, {25, 124, 0}, {25, 0, 2}, {25, 0, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", start " + std::to_string(c.start) + ", growth " +
                 std::to_string(c.growth));
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const Church church = Draw(r, c.level);
      return (c.start == 0 || church.start == c.start) && (c.growth == 0 || church.growth == c.growth);
    });
    RandomSource model;
    model.SetState(state);
    const Church church = Draw(model, c.level);
    const int membership = church.start + (c.growth == 0 ? 0 : church.growth);
    Harness h;
    h.random.SetState(state);
    h.platform.TypeText(std::to_string(c.level) + "\r" + (c.growth == 0 ? "" : "0\r") +
                        std::to_string(membership) + "\r");
    h.RunStep([&] { EXPECT_EQ(ChurchGrowthGame(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(h.Text(22), " " + std::to_string(membership) +
                              " IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN " +
                              std::to_string(c.growth == 0 ? 1 : 2) + " TRIES.");
    // One bell per new member, and one for the right guess.
    EXPECT_EQ(h.platform.Bells(), (c.growth == 0 ? 0 : c.growth) + 1);
  }
}

// One member's mark as the game draws it: a column, then rows until one
// falls outside the doorway, in the same column.
struct Mark {
  int row = 0;
  int column = 0;
  int firstRow = 0;     // the row drawn first
  int doorwayRows = 0;  // row draws refused for falling in the doorway
};
Mark DrawMark(RandomSource& r) {
  Mark mark;
  mark.column = DrawInRange(r.Next(), 30, 0) * 2 + 4;
  mark.row = mark.firstRow = DrawInRange(r.Next(), 17, 2);
  while (mark.row >= 9 && mark.row <= 11) {
    ++mark.doorwayRows;
    mark.row = DrawInRange(r.Next(), 17, 2);
  }
  return mark;
}

// The marks of a church started at level 1, in the order drawn.
std::vector<Mark> StartingMarks(RandomSource& r) {
  std::vector<Mark> marks(DrawInRange(r.Next(), 50, 50) + 1);
  for (Mark& mark : marks) mark = DrawMark(r);
  return marks;
}

// Starts a game at level 1 from `state`; the script ends at the first guess.
void StartAtLevelOne(Harness& h, std::uint32_t state) {
  h.random.SetState(state);
  h.platform.TypeText("1\r");
  h.RunStep([&] { ChurchGrowthGame(h.program); });
}

// Rows 1 to 19 must show the outline and `marks`, and nothing else.
void ExpectChurch(const Harness& h, const std::vector<Mark>& marks) {
  std::vector<std::string> rows(20, std::string(80, ' '));
  for (int column = 1; column <= 78; ++column) rows[1][column] = rows[19][column] = '*';
  for (int row = 1; row <= 19; ++row) {
    rows[row].replace(77, 2, "**");
    if (row < 9 || row > 11) rows[row].replace(1, 2, "**");
  }
  rows[7].replace(72, 6, "******");
  rows[13].replace(72, 6, "******");
  for (int row = 8; row <= 12; ++row) rows[row].replace(72, 2, "**");
  for (const Mark& mark : marks) rows[mark.row][mark.column] = '^';
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(h.Row(row), rows[row]) << "row " << row;
}

// A mark may stand right inside each wall: rows 2 and 18 under and over the
// walls of rows 1 and 19, columns 4 and 62 at the ends of its range.
TEST(ChurchGrowthEdges, FirstMarkInEachCornerOfTheRange) {
  const std::pair<int, int> corners[] = {{2, 4}, {2, 62}, {18, 4}, {18, 62}};
  for (const auto& [row, column] : corners) {
    SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
    const std::uint32_t state = FindState([&](RandomSource& r) {
      r.Next();
      const Mark first = DrawMark(r);
      return first.row == row && first.column == column;
    });
    RandomSource model;
    model.SetState(state);
    const std::vector<Mark> marks = StartingMarks(model);
    Harness h;
    StartAtLevelOne(h, state);
    EXPECT_EQ(h.Row(row)[column], '^');
    ExpectChurch(h, marks);
  }
}

// Marks are not kept apart: the screen shows one "^" per cell, while the
// membership still counts every member.
TEST(ChurchGrowthEdges, MarksOnOneCellShowAsOne) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "first two marks on one cell" : "every mark on its own cell");
    const auto cellsOf = [](const std::vector<Mark>& marks) {
      std::set<std::pair<int, int>> cells;
      for (const Mark& mark : marks) cells.insert({mark.row, mark.column});
      return cells;
    };
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const std::vector<Mark> marks = StartingMarks(r);
      if (shared) return marks[0].row == marks[1].row && marks[0].column == marks[1].column;
      return cellsOf(marks).size() == marks.size();
    });
    RandomSource model;
    model.SetState(state);
    const std::vector<Mark> marks = StartingMarks(model);
    const std::size_t cells = cellsOf(marks).size();
    Harness h;
    StartAtLevelOne(h, state);
    EXPECT_EQ(h.program.vars.churchGrowth.membership, marks.size());
    std::size_t shown = 0;
    for (int row = 0; row < 25; ++row) {
      for (const char c : h.Row(row)) shown += c == '^';
    }
    EXPECT_EQ(shown, cells);
    if (shared) {
      EXPECT_LT(shown, marks.size());
      EXPECT_EQ(h.Row(marks[0].row)[marks[0].column], '^');
    } else {
      EXPECT_EQ(shown, marks.size());
    }
    ExpectChurch(h, marks);
  }
}

// A row in the doorway (9 to 11) is drawn again, as often as it takes, and
// the mark keeps its column; rows 8 and 12 beside the doorway are kept. The
// refused draws are spent, so every later mark moves with them.
TEST(ChurchGrowthEdges, DoorwayRowsAreDrawnAgainInTheSameColumn) {
  struct Case {
    int firstRow;
    int doorwayRows;
  } cases[] = {{8, 0}, {9, 1}, {11, 1}, {12, 0}, {10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("first row " + std::to_string(c.firstRow) + ", refused " + std::to_string(c.doorwayRows));
    const std::uint32_t state = FindState([&](RandomSource& r) {
      r.Next();
      const Mark first = DrawMark(r);
      return first.firstRow == c.firstRow && first.doorwayRows == c.doorwayRows;
    });
    RandomSource model;
    model.SetState(state);
    const std::vector<Mark> marks = StartingMarks(model);
    Harness h;
    StartAtLevelOne(h, state);
    if (c.doorwayRows == 0) {
      EXPECT_EQ(marks[0].row, c.firstRow);
    }
    EXPECT_EQ(h.Row(marks[0].row)[marks[0].column], '^');
    for (int row = 9; row <= 11; ++row) EXPECT_EQ(h.Row(row).substr(0, 72), std::string(72, ' ')) << row;
    ExpectChurch(h, marks);
    EXPECT_EQ(h.random.State(), model.State()) << "draws spent on the starting marks";
  }
}

// At level 2.5 the growth is the integer part of r x 2.5, plus 2: 4 once r
// reaches 0.8, 3 below it, 2 below 0.4. The membership keeps its half.
TEST(ChurchGrowthEdges, GrowthAtLevelTwoAndAHalfReachesFour) {
  for (const int growth : {2, 3, 4}) {
    SCOPED_TRACE("growth " + std::to_string(growth));
    // The whole part of the starting membership, and the growth.
    const auto draw = [](RandomSource& r) {
      const int whole = DrawInRange(r.Next(), 50, 50) + 2;
      for (int mark = 0; mark < whole; ++mark) DrawMark(r);
      return std::pair{whole, DrawInRange(r.Next(), 2.5, 2)};
    };
    const std::uint32_t state = FindState([&](RandomSource& r) { return draw(r).second == growth; });
    RandomSource model;
    model.SetState(state);
    const int whole = draw(model).first;
    const std::string membership = std::to_string(whole + growth) + ".5";
    Harness h;
    h.random.SetState(state);
    h.platform.TypeText("2.5\r0\r" + membership + "\r");
    h.RunStep([&] { EXPECT_EQ(ChurchGrowthGame(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(h.program.vars.churchGrowth.newMembers, growth);
    EXPECT_EQ(h.Text(22), " " + membership + " IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN 2 TRIES.");
    EXPECT_EQ(h.platform.Bells(), growth + 1);
  }
}

}  // namespace
}  // namespace kal
