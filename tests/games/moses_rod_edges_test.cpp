// Moses' rod at an edge of its water draws: a later batch of rocks takes
// the water, so the rock that held it is dry when the rod strikes it. And at
// the edges of its rock draws: two rocks on one cell, rocks on the first and
// the last row they can fall on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::DrawsBetween;
using test::FindState;
using test::Harness;
using Event = test::ScriptedPlatform::Event;

const std::string kPrompt = "WHICH DIRECTION? (USE NUMBER KEYBOARD, 5 IS NO MOVEMENT)";

// Where the water stands at difficulty 1 before and after the batch that
// pressing only 9 brings on move 23, when the rod stands at row 0, column
// 63 (no rock can fall there).
struct Water {
  int first = 0;
  int afterBatch = 0;
  bool onTheWay = false;  // the first water rock lies on the rod's way up
};
Water WaterOfTheFirstTwoBatches(RandomSource& r) {
  Water water;
  int row = 0;
  int column = 0;
  do {
    row = DrawInRange(r.Next(), 19, 1);
    column = DrawInRange(r.Next(), 78, 1);
  } while (row == 11 && column == 40);
  water.first = water.afterBatch = row * 80 + column;
  water.onTheWay = row >= 1 && row <= 10 && column == 51 - row;
  int waterDraw = DrawInRange(r.Next(), 30, 1);
  for (int rock = 0; rock < 9; ++rock) {
    row = DrawInRange(r.Next(), 19, 1);
    column = DrawInRange(r.Next(), 78, 1);
    if (waterDraw == 1) water.afterBatch = row * 80 + column;
    waterDraw = DrawInRange(r.Next(), 22, 1);
  }
  return water;
}

// The first state whose batch of move 23 takes the water from a first rock
// that the rod does not pass on its way up.
std::uint32_t StateWhereTheBatchTakesTheWater() {
  return FindState([](RandomSource& r) {
    const Water water = WaterOfTheFirstTwoBatches(r);
    return water.afterBatch != water.first && !water.onTheWay;
  });
}

// The keypad digit that moves the rod one cell towards a cell code.
Key Towards(const MosesRodVars& rod, int code) {
  static const char kPad[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
  const int dr = (code / 80 > rod.rodRow) - (code / 80 < rod.rodRow);
  const int dc = (code % 80 > rod.rodColumn) - (code % 80 < rod.rodColumn);
  return Key(1, kPad[dr + 1][dc + 1]);
}

// A field whose batch of move 23 takes the water, played at difficulty 1
// with only 9 pressed up to the batch.
class MosesRodWaterEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    state = StateWhereTheBatchTakesTheWater();
    RandomSource model;
    model.SetState(state);
    water = WaterOfTheFirstTwoBatches(model);
  }

  Harness::Result PressNine(Harness& h, int times) {
    h.random.SetState(state);
    h.platform.TypeText("1\r" + std::string(times, '9'));
    return h.RunStep([&] { MosesRodGame(h.program); });
  }

  std::uint32_t state = 0;
  Water water;
};

// One move before the batch the first rock holds the water; the batch of
// move 23 gives it to one of its own rocks, and both rocks look alike.
TEST_F(MosesRodWaterEdges, BatchThatTakesTheWaterMovesItToANewRock) {
  Harness before;
  PressNine(before, 22);
  EXPECT_EQ(before.program.vars.shared.difficulty, water.first);
  Harness after;
  PressNine(after, 23);
  EXPECT_EQ(after.program.vars.shared.difficulty, water.afterBatch);
  EXPECT_EQ(after.Row(water.afterBatch / 80)[water.afterBatch % 80], 'O');
  EXPECT_EQ(after.Row(water.first / 80)[water.first % 80], 'O');
}

TEST_F(MosesRodWaterEdges, BatchThatTakesTheWaterLeavesTheOldRockDry) {
  Harness h;
  const MosesRodVars& rod = h.program.vars.mosesRod;
  const float& waterCell = h.program.vars.shared.difficulty;
  bool struckTheOldRock = false;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Wait || h.Text(22) != kPrompt || rod.rodMoves < 23) return;
    if (rod.rodRow * 80 + rod.rodColumn == water.first) {
      struckTheOldRock = true;
      return;
    }
    h.platform.Type(Towards(rod, water.first));
  };
  EXPECT_EQ(PressNine(h, 23).ending, Harness::Ending::ScriptOver);
  ASSERT_TRUE(struckTheOldRock);
  // The rod stands on the old rock and the game goes on: no water, no bell.
  EXPECT_NE(waterCell, water.first);
  EXPECT_EQ(h.platform.Bells(), 0);
  EXPECT_EQ(h.Row(water.first / 80)[water.first % 80], '/');
  EXPECT_EQ(h.Text(22), kPrompt);
}

// A rock of a first field as the draws place it, when none falls on the rod.
struct DrawnRock {
  int cell = 0;
  bool takesWater = false;
};
std::vector<DrawnRock> RocksOfAFirstField(RandomSource& r, int level) {
  std::vector<DrawnRock> rocks;
  int waterDraw = 1;
  for (int rock = 0; rock < level; ++rock) {
    const int row = DrawInRange(r.Next(), 19, 1);
    const int column = DrawInRange(r.Next(), 78, 1);
    rocks.push_back({row * 80 + column, waterDraw == 1});
    waterDraw = DrawInRange(r.Next(), 31 - level, 1);
  }
  return rocks;
}

// Every "O" on the field, two rocks on one cell counting once.
int RocksShown(const Harness& h) {
  int shown = 0;
  for (int row = 0; row <= 20; ++row) {
    for (char c : h.Row(row)) shown += c == 'O';
  }
  return shown;
}

// The game keeps no table of rocks, only the water's cell: a rock that falls
// on another costs no extra draws, shows as one "O", and the cell holds the
// water whichever of its two rocks took it last. Both sides of "the rock on
// top takes the water" are played out by striking the shared cell.
TEST(MosesRodRockEdges, TwoRocksOnOneCellShowAsOneAndTheCellHoldsTheWater) {
  constexpr int kRodStart = 11 * 80 + 40;
  struct Case {
    const char* name;
    int level;
    // The two rocks that share the cell, in the order they fall, and which
    // of them take the water.
    int under, over;
    bool underTakesWater, overTakesWater;
  };
  // A dry rock falls on the first rock, which keeps the water; or the water
  // passes to a rock that falls on a dry one, drying the first rock.
  for (const Case& c : {Case{"dry rock on the water rock", 2, 0, 1, true, false},
                        Case{"water rock on a dry rock", 3, 1, 2, false, true}}) {
    SCOPED_TRACE(c.name);
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const std::vector<DrawnRock> rocks = RocksOfAFirstField(r, c.level);
      const int shared = rocks[c.under].cell;
      const auto on = [&](int cell) {
        return std::count_if(rocks.begin(), rocks.end(),
                             [&](const DrawnRock& rock) { return rock.cell == cell; });
      };
      // Near enough to strike before any batch of new rocks can come (move 23 at the earliest).
      const bool nearTheRod = std::abs(shared / 80 - 11) <= 22 && std::abs(shared % 80 - 40) <= 22;
      return on(kRodStart) == 0 && on(shared) == 2 && rocks[c.over].cell == shared && nearTheRod &&
             rocks[c.under].takesWater == c.underTakesWater && rocks[c.over].takesWater == c.overTakesWater;
    });
    RandomSource model;
    model.SetState(state);
    const int shared = RocksOfAFirstField(model, c.level)[c.under].cell;

    Harness h;
    const MosesRodVars& rod = h.program.vars.mosesRod;
    const float& waterCell = h.program.vars.shared.difficulty;
    int shownAtStart = -1;
    char sharedAtStart = ' ';
    int drawsAtStart = -1;
    float waterAtStart = -1;
    h.platform.onEvent = [&](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Wait || h.Text(22) != kPrompt) return;
      if (rod.rodMoves == 0) {
        shownAtStart = RocksShown(h);
        sharedAtStart = h.Row(shared / 80)[shared % 80];
        drawsAtStart = DrawsBetween(state, h.random.State());
        waterAtStart = waterCell;
      }
      h.platform.Type(Towards(rod, shared));
    };
    h.random.SetState(state);
    h.platform.TypeText(std::to_string(c.level) + "\r");
    ShellStep next = ShellStep::End;
    EXPECT_EQ(h.RunStep([&] { next = MosesRodGame(h.program); }).ending, Harness::Ending::Exited);
    EXPECT_EQ(shownAtStart, c.level - 1);
    EXPECT_EQ(sharedAtStart, 'O');
    EXPECT_EQ(drawsAtStart, 3 * c.level);
    EXPECT_EQ(waterAtStart, shared);
    // Striking the shared cell finds the water.
    EXPECT_EQ(next, ShellStep::PlayAgain);
    EXPECT_EQ(rod.rodRow * 80 + rod.rodColumn, shared);
    EXPECT_EQ(h.platform.Bells(), 80);
    EXPECT_EQ(h.Text(22).substr(0, 48), "                YOU FOUND THE ROCK WITH WATER IN");
  }
}

// Rows 0 and 20 are the rod's own, where no rock falls: the lowest draw
// puts a rock on row 1 and the highest on row 19, never one row further.
TEST(MosesRodRockEdges, LowestAndHighestRowDrawsPutTheRockOnRowsOneAndNineteen) {
  struct Case {
    // The state before the row's draw, and the state that draw leaves: 0
    // gives the lowest value, 0xFFFFFF the highest. Found with FindState for
    // a first draw that leaves that state; the search runs through 13
    // million states, too long to run with every test.
    std::uint32_t state, rowDrawState;
    int row;
  };
  for (const Case& c : {Case{0xCDF641, 0, 1}, Case{0xC4C4EC, 0xFFFFFF, 19}}) {
    SCOPED_TRACE(c.row);
    RandomSource model;
    model.SetState(c.state);
    model.Next();
    ASSERT_EQ(model.State(), c.rowDrawState);
    const int column = DrawInRange(model.Next(), 78, 1);

    Harness h;
    h.random.SetState(c.state);
    h.platform.TypeText("1\r");
    h.RunStep([&] { MosesRodGame(h.program); });
    EXPECT_EQ(RocksShown(h), 1);
    EXPECT_EQ(h.Row(c.row)[column], 'O');
    EXPECT_EQ(h.program.vars.shared.difficulty, c.row * 80 + column);
    EXPECT_EQ(h.Text(22), kPrompt);
  }
}

}  // namespace
}  // namespace kal
