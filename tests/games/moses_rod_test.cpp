/*
 * Plays the rod-and-rocks game with typed keys and compares the screen, the game's variables and
 * the random source with a small model. ExpectedBatch repeats the game's draws from a known random
 * state, so a test seeds the source, plays, and then checks rocks, water cell and final state
 * against it. Text typed before the run answers the difficulty question; an event handler then
 * supplies moves one at a time, whenever a key wait finds the direction prompt on row 22. Tests
 * that play several games build a fresh Harness for each, because variables and random state live
 * in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::DrawsBetween;
using test::FindState;
using test::Harness;
using test::kMenuState;
using test::ScriptedPlatform;
using Event = ScriptedPlatform::Event;

// Handlers recognise the move loop by this text on row 22, so it must match the game's prompt
// exactly or no move would be typed.
const std::string kPrompt = "WHICH DIRECTION? (USE NUMBER KEYBOARD, 5 IS NO MOVEMENT)";

// One number for a screen cell, undone with / 80 and % 80: row 11, column 40 gives 920.
int CellCode(int row, int column) { return row * 80 + column; }

// The rocks of one batch as the draws place them: row, column (both again
// while they fall on the rod), then the draw that says whether the next rock
// takes the water.
struct Batch {
  // A set, so two rocks drawn into one cell count once, just as the screen shows a single O there.
  std::set<int> rocks;
  float waterCell = 0;
  // The last draw made, still unused when the batch ends; it decides about the first rock of the
  // next batch.
  float waterDraw = 0;
  std::uint32_t stateAfter = 0;
};
// A rock takes the water when the draw before it came out as 1, so passing waterDraw 1 gives the
// water to the first rock. The draws must keep the game's order of row, column, water draw, or the
// two random sequences part.
Batch ExpectedBatch(std::uint32_t state, float level, int rodRow, int rodColumn, float waterDraw,
                    float waterCell) {
  RandomSource random;
  random.SetState(state);
  Batch batch;
  // A fractional level counts by its whole part: 16.5 places 16 rocks, and 0.5 places none and
  // uses no draw.
  for (float count = 1; count <= level; count = count + 1) {
    int row = 0;
    int column = 0;
    do {
      row = DrawInRange(random.Next(), 19, 1);
      column = DrawInRange(random.Next(), 78, 1);
    } while (row == rodRow && column == rodColumn);
    batch.rocks.insert(CellCode(row, column));
    if (waterDraw == 1) waterCell = static_cast<float>(CellCode(row, column));
    // A higher level narrows the range and moves the water more often: 1 in 29 at level 2, 1 in 22
    // at level 9.
    waterDraw = static_cast<float>(DrawInRange(random.Next(), 31 - level, 1));
  }
  batch.waterCell = waterCell;
  batch.waterDraw = waterDraw;
  batch.stateAfter = random.State();
  return batch;
}

// Cell codes of every rock on the field.
std::set<int> RocksOn(const Harness& h) {
  std::set<int> rocks;
  // Stops short of the prompt on row 22, whose letters O would be taken for rocks.
  for (int row = 0; row <= 20; ++row) {
    const std::string text = h.Row(row);
    for (int column = 0; column < 80; ++column) {
      if (text[column] == 'O') rocks.insert(CellCode(row, column));
    }
  }
  return rocks;
}

// The keypad digit that moves the rod one cell towards (row, column).
Key Towards(float rodRow, float rodColumn, int row, int column) {
  static const char kPad[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
  // Both differences are reduced to -1, 0 or 1 and shifted by one to index the pad. From row 11,
  // column 40 towards row 5, column 60 they are -1 and 1, which picks kPad[0][2], the 9; on the
  // target itself the result is 5.
  const int dr = (row > rodRow) - (row < rodRow);
  const int dc = (column > rodColumn) - (column < rodColumn);
  return Key(1, kPad[dr + 1][dc + 1]);
}

class MosesRodTest : public ::testing::Test {
 protected:
  // Asked at every key wait of the move loop for the key the player presses;
  // an empty key ends the script.
  using Player = std::function<Key()>;

  // Runs before the test body, so a test that needs another state sets it before calling Play.
  void SetUp() override { h.random.SetState(kMenuState); }

  // The game from its first entry, as the menu enters it.
  Harness::Result Play(const std::string& typed, Player player = nullptr) {
    h.platform.TypeText(typed);
    Watch(player);
    return h.RunStep([&] { step = MosesRodGame(h.program); });
  }

  void Watch(Player player) {
    if (!player) return;
    // The handler keeps its own copy of the player, since it outlives this call; whatever the
    // player captured by reference must live until the step has run.
    h.platform.onEvent = [this, player](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Wait || h.Text(22) != kPrompt) return;
      Key key = player();
      if (!key.empty()) h.platform.Type(key);
    };
  }

  std::set<int> RocksOnScreen() const { return RocksOn(h); }

  // Must stay above the references below, which bind to its members: members are initialised in
  // order of declaration.
  Harness h;
  ShellStep step = ShellStep::End;
  MosesRodVars& v = h.program.vars.mosesRod;
  // The game keeps the water's cell code in this shared variable; the level entered is found in
  // rodLevel.
  float& waterCell = h.program.vars.shared.difficulty;
};

TEST_F(MosesRodTest, FirstEntryShowsTitleInstructionsKeypadAndQuestion) {
  Play("");
  EXPECT_EQ(h.Text(3), std::string(33, ' ') + "MOSES' ROD");
  EXPECT_EQ(h.Text(7), " YOU NEED TO TAKE MOSES' ROD AND MOVE IT TO STRIKE ROCKS AND FIND THE ONE THAT");
  EXPECT_EQ(h.Text(8), " HAS WATER. ENTER 1(EASY)-16(HARD)");
  EXPECT_EQ(h.Text(16), std::string(41, ' ') + "USE NUMBER PAD FOR DIRECTIONS: 7 8 9");
  EXPECT_EQ(h.Text(17), std::string(72, ' ') + "4 / 6");
  EXPECT_EQ(h.Text(18), std::string(41, ' ') + "USE NUMBER 5 FOR NO MOVEMENT   1 2 3");
  EXPECT_EQ(h.Text(12), std::string(41, ' ') + "?");
}

TEST_F(MosesRodTest, DifficultyOutsideTheRangeIsBlankedAndAskedAgainInPlace) {
  for (const std::string refused : {"0", "17", "-3"}) {
    SCOPED_TRACE(refused);
    Harness fresh;
    std::vector<std::string> questionRow;
    fresh.platform.onEvent = [&](const Screen& screen, const Event& e) {
      // Screen counts rows from 1 and the harness from 0, so this is the row that h.Text(12)
      // reads.
      if (e.kind == Event::Kind::Wait) questionRow.push_back(screen.Row(13));
    };
    fresh.platform.TypeText(refused + "\r2\r");
    fresh.RunStep([&] { MosesRodGame(fresh.program); });
    // The wait for the first key of the second answer: the refused entry
    // is gone and the question stands where it stood.
    ASSERT_GT(questionRow.size(), refused.size() + 1);
    // Each key has its own wait: for 17, waits 0 to 2 take two digits and Enter, and wait 3 is the
    // first after the refusal.
    EXPECT_EQ(questionRow[refused.size() + 1], std::string(41, ' ') + "? " + std::string(37, ' '));
    EXPECT_EQ(fresh.program.vars.mosesRod.rodLevel, 2);
    EXPECT_EQ(fresh.Text(22), kPrompt);
  }
}

TEST_F(MosesRodTest, FirstFieldHoldsDifficultyRocksAndTheWater) {
  struct Case {
    std::string typed;
    float level;
  };
  for (const Case& c : {Case{"1", 1}, Case{"16", 16}, Case{"16.5", 16.5f}}) {
    SCOPED_TRACE(c.typed);
    Harness fresh;
    fresh.random.SetState(kMenuState);
    fresh.platform.TypeText(c.typed + "\r");
    fresh.RunStep([&] { MosesRodGame(fresh.program); });
    // The rod stands at its start, row 11, column 40, and the water draw of 1 hands the water to
    // the first rock.
    const Batch expected = ExpectedBatch(kMenuState, c.level, 11, 40, 1, 0);
    EXPECT_EQ(RocksOn(fresh), expected.rocks);
    EXPECT_EQ(fresh.random.State(), expected.stateAfter);
    EXPECT_EQ(fresh.program.vars.shared.difficulty, expected.waterCell);
    EXPECT_TRUE(expected.rocks.count(static_cast<int>(expected.waterCell)));
    EXPECT_EQ(fresh.Row(11)[40], '/');
    EXPECT_EQ(fresh.Text(22), kPrompt);
    EXPECT_EQ(fresh.program.vars.mosesRod.rodLevel, c.level);
  }
}

TEST_F(MosesRodTest, RockDrawnUnderTheRodIsDrawnAgain) {
  // The && keeps the game's order, row before column, which a state found here depends on.
  const std::uint32_t start = FindState([](RandomSource& r) {
    return DrawInRange(r.Next(), 19, 1) == 11 && DrawInRange(r.Next(), 78, 1) == 40;
  });
  h.random.SetState(start);
  Play("1\r");
  const Batch expected = ExpectedBatch(start, 1, 11, 40, 1, 0);
  // Two draws for the refused place, two for the accepted one and one water draw; a second hit on
  // the rod would make it seven.
  EXPECT_EQ(DrawsBetween(start, h.random.State()), 5);
  EXPECT_EQ(RocksOnScreen(), expected.rocks);
  EXPECT_EQ(waterCell, expected.waterCell);
  EXPECT_EQ(h.Row(11)[40], '/');
}

TEST_F(MosesRodTest, EachLaterRockTakesTheWaterWithAChanceOfOneIn31MinusTheLevel) {
  // Difficulty 2: after the first rock the draw decides, 1 in 29, whether
  // the second rock takes the water from it.
  struct Case {
    double low, high;  // the draw after the first rock, just either side of 1 / 29
    bool secondTakesWater;
  };
  for (const Case& c : {Case{1.0 / 30, 1.0 / 29, true}, Case{1.0 / 29, 1.0 / 28, false}}) {
    SCOPED_TRACE(c.secondTakesWater);
    const std::uint32_t start = FindState([&](RandomSource& r) {
      const int row = DrawInRange(r.Next(), 19, 1);
      const int column = DrawInRange(r.Next(), 78, 1);
      const double decider = r.Next();
      // A first rock on the rod is ruled out because its redraw would turn the third draw into a
      // row instead of the decision.
      return !(row == 11 && column == 40) && decider >= c.low && decider < c.high;
    });
    Harness fresh;
    fresh.random.SetState(start);
    fresh.platform.TypeText("2\r");
    fresh.RunStep([&] { MosesRodGame(fresh.program); });
    RandomSource replay;
    replay.SetState(start);
    const auto nextRock = [&] {
      const int row = DrawInRange(replay.Next(), 19, 1);
      return CellCode(row, DrawInRange(replay.Next(), 78, 1));
    };
    const int first = nextRock();
    replay.Next();
    const int second = nextRock();
    // The replay never redraws a rock, so it matches the game only if the second rock misses the
    // rod.
    ASSERT_NE(second, CellCode(11, 40));
    EXPECT_EQ(fresh.program.vars.shared.difficulty, c.secondTakesWater ? second : first);
  }
}

TEST_F(MosesRodTest, DifficultyBelowOnePlacesNoRockAndKeepsTheWaterLeftBefore) {
  // Row 4, column 25; it stays because no rock is placed to overwrite it.
  waterCell = 345;
  Play("0.5\r");
  EXPECT_TRUE(RocksOnScreen().empty());
  EXPECT_EQ(waterCell, 345);
  EXPECT_EQ(h.random.State(), kMenuState);
  EXPECT_EQ(h.Text(22), kPrompt);
}

TEST_F(MosesRodTest, OnlyDigitsMoveAndFiveOrAMoveAgainstTheEdgeStillCounts) {
  // No rock on the field and the water at row 0, column 0: nothing to find.
  std::vector<Key> keys = {ExtendedKey(scan::kUp), "a", "!", "5"};
  keys.insert(keys.end(), 12, "8");
  size_t next = 0;
  Play("0.5\r", [&]() -> Key { return next < keys.size() ? keys[next++] : ""; });
  // The first three keys are ignored, the 5 is move 1 and the twelve 8s are the rest. Eleven of
  // them take the rod from row 11 to row 0, and the last one pushes against the edge.
  EXPECT_EQ(v.rodMoves, 13);
  EXPECT_EQ(v.rodRow, 0);
  EXPECT_EQ(v.rodColumn, 40);
  EXPECT_EQ(h.Row(0)[40], '/');
  EXPECT_EQ(h.Row(11)[40], ' ');
  EXPECT_EQ(v.rodKey, "8");
}

TEST_F(MosesRodTest, RodStaysInsideRowsZeroToTwentyAndColumnsZeroToSeventyNine) {
  struct Case {
    Key digit;
    int presses;
    float row;
    float column;
  };
  // Few enough presses of each digit that no batch comes.
  for (const Case& c :
       {Case{"1", 20, 20, 20}, Case{"3", 20, 20, 60}, Case{"7", 20, 0, 20}, Case{"9", 20, 0, 60}}) {
    SCOPED_TRACE(c.digit);
    Harness fresh;
    // Puts the water in the top left corner, which none of the four paths reaches; finding it
    // would end the game early.
    fresh.program.vars.shared.difficulty = 0;
    fresh.platform.TypeText("0.5\r");
    for (int i = 0; i < c.presses; ++i) fresh.platform.Type(c.digit);
    fresh.RunStep([&] { MosesRodGame(fresh.program); });
    // A diagonal goes on sideways after the row has stopped: twenty 1s reach row 20 in nine moves,
    // while the column falls the full 20, from 40 to 20.
    EXPECT_EQ(fresh.program.vars.mosesRod.rodRow, c.row);
    EXPECT_EQ(fresh.program.vars.mosesRod.rodColumn, c.column);
    EXPECT_EQ(fresh.Row(static_cast<int>(c.row))[static_cast<int>(c.column)], '/');
  }
}

TEST_F(MosesRodTest, OnlyNinePressedBringsBatchesOfNineRocksOnMoves23And45And67) {
  std::uint32_t lastState = 0;
  float lastWaterDraw = 0;
  float lastWaterCell = 0;
  std::vector<int> batchMoves;
  std::vector<std::string> faults;
  Play("1\r", [&]() -> Key {
    // The state is saved before a press and compared at the next wait, so a change means the move
    // between brought a batch. Zero marks the first call, when nothing is saved yet.
    if (lastState != 0 && h.random.State() != lastState) {
      batchMoves.push_back(static_cast<int>(v.rodMoves));
      // The rod is already in row 0, where no rock falls: no redraws.
      const Batch expected = ExpectedBatch(lastState, 9, static_cast<int>(v.rodRow),
                                           static_cast<int>(v.rodColumn), lastWaterDraw, lastWaterCell);
      if (expected.stateAfter != h.random.State() || DrawsBetween(lastState, h.random.State()) != 27 ||
          expected.waterCell != waterCell || v.movesSinceRocks != 1) {
        faults.push_back("batch on move " + std::to_string(batchMoves.back()));
      }
    }
    lastState = h.random.State();
    lastWaterDraw = v.waterDraw;
    lastWaterCell = waterCell;
    return v.rodMoves < 70 ? "9" : "";
  });
  EXPECT_EQ(v.rodMoves, 70);
  EXPECT_EQ(batchMoves, (std::vector<int>{23, 45, 67}));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(h.Text(22), kPrompt);
}

TEST_F(MosesRodTest, StruckDryRockIsGoneOnceTheRodMovesOn) {
  // This game makes no move and just shows the field; the second one starts from the same state
  // and level, gets the same rocks and can be steered to one.
  Play("16\r");
  const std::set<int> rocks = RocksOnScreen();
  // The nearest dry rock to the rod's start.
  int target = -1;
  int best = 1000;
  for (int code : rocks) {
    // A diagonal step changes row and column together, so the larger difference is the number of
    // moves: 3 rows and 7 columns take 7.
    const int distance = std::max(std::abs(code / 80 - 11), std::abs(code % 80 - 40));
    if (code != static_cast<int>(waterCell) && distance < best) {
      best = distance;
      target = code;
    }
  }
  ASSERT_GE(target, 0);
  // Keeps the walk and the step away within 20 moves, ahead of a batch on move 23 that could drop
  // a new rock on the target.
  ASSERT_LT(best, 20);
  Harness fresh;
  fresh.random.SetState(kMenuState);
  fresh.platform.TypeText("16\r");
  MosesRodVars& rod = fresh.program.vars.mosesRod;
  bool struck = false;
  fresh.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Wait || fresh.Text(22) != kPrompt) return;
    if (struck) return;
    if (rod.rodRow * 80 + rod.rodColumn == target) {
      struck = true;
      // Away from the rock, away from the water's side as well.
      fresh.platform.Type(rod.rodRow > 10 ? "2" : "8");
      return;
    }
    fresh.platform.Type(Towards(rod.rodRow, rod.rodColumn, target / 80, target % 80));
  };
  fresh.RunStep([&] { MosesRodGame(fresh.program); });
  ASSERT_TRUE(struck);
  EXPECT_EQ(fresh.Row(target / 80)[target % 80], ' ');
  EXPECT_EQ(fresh.Text(22), kPrompt);
}

TEST_F(MosesRodTest, TwoHundredthMoveCanFindTheWaterTheNextEndsTheGame) {
  struct Case {
    float landingMove;
    std::string result;
  };
  // Both cases end with the rod on the water, so the move count alone decides which line appears.
  for (const Case& c : {Case{200, "                YOU FOUND THE ROCK WITH WATER IN 200 MOVES"},
                        Case{201, std::string(36, ' ') + "GAME OVER"}}) {
    SCOPED_TRACE(c.landingMove);
    Harness fresh;
    fresh.random.SetState(kMenuState);
    // On this field no batch moves the water too far to follow in time.
    fresh.platform.TypeText("4\r");
    MosesRodVars& rod = fresh.program.vars.mosesRod;
    const float& water = fresh.program.vars.shared.difficulty;
    // Keeps next to the water, following it when a batch moves it, waits
    // there with 5 and steps onto it with the landing move.
    fresh.platform.onEvent = [&](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Wait || fresh.Text(22) != kPrompt) return;
      const int row = static_cast<int>(water) / 80;
      const int column = static_cast<int>(water) % 80;
      const float distance = std::max(std::abs(row - rod.rodRow), std::abs(column - rod.rodColumn));
      // With a landing move of 200, the rod beside the water waits at 198 moves, since 199 is
      // below 200, and steps at 199, making move 200.
      const bool wait = distance == 1 && rod.rodMoves + 1 < c.landingMove;
      fresh.platform.Type(wait ? "5" : Towards(rod.rodRow, rod.rodColumn, row, column));
    };
    ShellStep next = ShellStep::End;
    const Harness::Result result = fresh.RunStep([&] { next = MosesRodGame(fresh.program); });
    EXPECT_EQ(result.ending, Harness::Ending::Exited);
    EXPECT_EQ(next, ShellStep::PlayAgain);
    EXPECT_EQ(rod.rodMoves, c.landingMove);
    EXPECT_EQ(rod.rodRow * 80 + rod.rodColumn, water);
    EXPECT_EQ(fresh.Text(22), c.result);
  }
}

TEST_F(MosesRodTest, WaterRunsAlongTheRowToColumnZeroAndColumnSeventyEight) {
  struct Case {
    int column;
    std::string row;
  };
  // The v's fill columns 0 to 78 except the rock's own, and column 79 stays blank.
  for (const Case& c : {Case{78, std::string(78, 'v') + "O "}, Case{1, "vO" + std::string(77, 'v') + " "}}) {
    SCOPED_TRACE(c.column);
    Harness fresh;
    // A state whose first rock, the water rock, lands in the wanted column.
    fresh.random.SetState(FindState([&](RandomSource& r) {
      // Skips the row, which may be any; the wanted columns are not the rod's 40, so no redraw
      // follows.
      r.Next();
      return DrawInRange(r.Next(), 78, 1) == c.column;
    }));
    fresh.platform.TypeText("1\r");
    MosesRodVars& rod = fresh.program.vars.mosesRod;
    const float& water = fresh.program.vars.shared.difficulty;
    fresh.platform.onEvent = [&](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Wait || fresh.Text(22) != kPrompt) return;
      fresh.platform.Type(
          Towards(rod.rodRow, rod.rodColumn, static_cast<int>(water) / 80, static_cast<int>(water) % 80));
    };
    ShellStep next = ShellStep::End;
    fresh.RunStep([&] { next = MosesRodGame(fresh.program); });
    EXPECT_EQ(next, ShellStep::PlayAgain);
    // Column 78 is 38 moves away, past the batch on move 23, which may hand the water to another
    // rock; the expected row holds only if the water's column is still the wanted one.
    ASSERT_EQ(rod.rodColumn, c.column);
    EXPECT_EQ(fresh.Row(static_cast<int>(rod.rodRow)), c.row);
    EXPECT_EQ(fresh.platform.Bells(), 80);
    EXPECT_EQ(fresh.Text(22), "                YOU FOUND THE ROCK WITH WATER IN " +
                                  std::to_string(static_cast<int>(rod.rodMoves)) + " MOVES");
  }
}

TEST_F(MosesRodTest, ReplayAfterALastKeyOfEightStartsWithTenRocks) {
  h.platform.TypeTextAt(0, "4");
  h.platform.TypeText("1\r");
  // 200 presses of 5, which never reach the water, then an 8 as the 201st
  // move, and "Y" typed ahead for the question.
  std::uint32_t stateAtEnd = 0;
  int presses = 0;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    // Once the 201st press is made, later waits get no key, so the replay stops on its untouched
    // first field.
    if (e.kind != Event::Kind::Wait || h.Text(22) != kPrompt || presses > 200) return;
    if (++presses <= 200) {
      h.platform.Type("5");
      return;
    }
    // Taken before the last move, because the replay's field must follow from this very state:
    // neither that move nor the question may use a draw.
    stateAtEnd = h.random.State();
    h.platform.Type("8");
    h.platform.Type("Y");
  };
  h.Run(AllGames());
  ASSERT_EQ(h.program.vars.shell.answerKey, "Y");
  // Ten rocks although 1 was typed at the start, and no new level is entered. The water draw is 1
  // again, so nothing of the first game's water carries over.
  const Batch expected = ExpectedBatch(stateAtEnd, 10, 11, 40, 1, 0);
  EXPECT_EQ(v.rodLevel, 10);
  EXPECT_EQ(v.rodMoves, 0);
  EXPECT_EQ(RocksOnScreen(), expected.rocks);
  EXPECT_EQ(waterCell, expected.waterCell);
  EXPECT_EQ(h.Row(11)[40], '/');
  EXPECT_EQ(h.Text(22), kPrompt);
}

}  // namespace
}  // namespace kal
