// Moses' rod at an edge of its water draws: a later batch of rocks takes
// the water, so the rock that held it is dry when the rod strikes it.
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

}  // namespace
}  // namespace kal
