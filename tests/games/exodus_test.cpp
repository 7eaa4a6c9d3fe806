#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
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

const std::string kKeyPrompt = "INPUT N, S, E OR W AND X FOR BATTLE (OR 8, 2, 6 OR 4 AND 5 FOR BATTLE)";
const std::string kGameOver = std::string(34, ' ') + "GAME OVER";
const std::string kWon = "YOU MADE IT ALL THE WAY TO THE PROMISED LAND. CONGRADULATIONS!";
const std::string kDrivenBack = "THE AMORITES DROVE YOU BACK TO EGYPT. START OVER.";
constexpr double kDrivenBackPause = 1500;

// Where the band of one step falls: top row and left column; a column past
// 74 brings no band.
std::pair<int, int> BandDraw(RandomSource& r, float difficulty) {
  const int row = DrawInRange(r.Next(), 16, 2);
  return {row, DrawInRange(r.Next(), 3 * difficulty + 80, 3)};
}

bool GridIsClear(const Grid& grid) {
  for (const auto& row : grid) {
    for (float cell : row) {
      if (cell != 0) return false;
    }
  }
  return true;
}

class ExodusTest : public ::testing::Test {
 protected:
  void SetUp() override { h.random.SetState(kMenuState); }

  // The game from its first entry with everything typed ahead; the script
  // ends at the first poll that finds no key.
  Harness::Result Play(const std::string& typed, double endAt = 0) {
    h.platform.TypeText(typed);
    h.platform.EndAt(endAt);
    return h.RunStep([&] { step = ExodusGame(h.program); });
  }

  // The player is asked at every poll of a march for the key to press then.
  void Watch(std::function<Key()> player) {
    h.platform.onEvent = [this, player](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Poll || h.Text(21) != kKeyPrompt) return;
      Key key = player();
      if (!key.empty()) h.platform.Type(key);
    };
  }

  char At(int row, int column) const { return h.Row(row)[column]; }

  Harness h;
  ShellStep step = ShellStep::End;
  ExodusVars& v = h.program.vars.exodus;
  float& difficulty = h.program.vars.shared.difficulty;
  Grid& grid = h.program.vars.grid;
};

TEST_F(ExodusTest, FirstEntryShowsTitleInstructionsAndQuestion) {
  Play("");
  EXPECT_EQ(h.Text(3), std::string(30, ' ') + "THE EXODUS GAME");
  EXPECT_EQ(h.Row(7), "  LEAD THE ISRAELITES (I) OUT OF EGYPT, PAST THE AMORITES (A) TO THE PROMISED   ");
  EXPECT_EQ(h.Text(8), "  LAND (P). INPUT 1 (HARD) TO 50 (EASY).");
  EXPECT_EQ(h.Text(15), "?");
}

TEST_F(ExodusTest, DifficultyOutsideOneToFiftyIsBlankedAndAskedAgain) {
  struct Case {
    std::string typed;
    float difficulty;
    int questions;
  };
  for (const Case& c : {Case{"0\r1\r", 1, 2}, Case{"51\r50\r", 50, 2}, Case{"1\r", 1, 1}, Case{"50\r", 50, 1},
                        Case{"0.5\r12.5\r", 12.5f, 2}}) {
    SCOPED_TRACE(c.typed);
    Harness fresh;
    int questions = 0;
    bool blankBefore = true;
    fresh.platform.onEvent = [&](const Screen& screen, const Event& e) {
      // A question freshly asked: "? " alone on row 15, the refused entry gone.
      const bool asked = screen.Row(16) == "? " + std::string(78, ' ');
      if (e.kind == Event::Kind::Wait && asked && blankBefore) ++questions;
      blankBefore = !asked;
    };
    fresh.platform.TypeText(c.typed);
    fresh.platform.EndAt(0);
    fresh.RunStep([&] { ExodusGame(fresh.program); });
    EXPECT_EQ(questions, c.questions);
    // The first game plays at the number typed.
    EXPECT_EQ(fresh.program.vars.shared.difficulty, c.difficulty);
    EXPECT_EQ(fresh.Text(21), kKeyPrompt);
  }
}

TEST_F(ExodusTest, MarchStartsInsideTheWallsWithThePromisedLandInTheCorner) {
  Play("1\r");
  EXPECT_EQ(h.Text(0), "");
  EXPECT_EQ(h.Text(1), " " + std::string(78, '*'));
  EXPECT_EQ(h.Text(19), " " + std::string(78, '*'));
  for (int row = 2; row <= 18; ++row) {
    EXPECT_EQ(h.Row(row).substr(1, 2), "**") << row;
    EXPECT_EQ(h.Row(row).substr(77, 2), "**") << row;
  }
  EXPECT_EQ(At(2, 76), 'P');
  EXPECT_EQ(At(18, 3), 'I');
  EXPECT_EQ(v.israelitesRow, 18);
  EXPECT_EQ(v.israelitesColumn, 3);
  EXPECT_EQ(h.Text(21), kKeyPrompt);
  EXPECT_EQ(v.timesDrivenBack, 0);
}

TEST_F(ExodusTest, WithNoKeyEveryPollPausesFortyUnitsAndTheIsraelitesStayShown) {
  h.platform.TypeText("1\r");
  h.platform.EndAt(1000);
  int polls = 0;
  int idlePauses = 0;
  int shownAtPoll = 0;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (h.Text(21) != kKeyPrompt) return;
    if (e.kind == Event::Kind::Poll) {
      ++polls;
      if (screen.Cell(19, 4) == 'I') ++shownAtPoll;
    }
    if (e.kind == Event::Kind::Sleep && e.units == 40) ++idlePauses;
  };
  h.RunStep([&] { ExodusGame(h.program); });
  EXPECT_EQ(polls, 26);
  EXPECT_EQ(idlePauses, polls);
  EXPECT_EQ(shownAtPoll, polls);
  EXPECT_EQ(h.random.State(), kMenuState);
}

TEST_F(ExodusTest, KeysMoveOneStepAndLeaveATrail) {
  struct Case {
    Key key;
    float row;
    float column;
    int draws;
  };
  const std::vector<Case> cases = {
      {"N", 17, 3, 2}, {"8", 17, 3, 2}, {"n", 17, 3, 2}, {"E", 18, 4, 2}, {"6", 18, 4, 2},
      {"e", 18, 4, 2}, {"S", 18, 3, 2}, {"2", 18, 3, 2}, {"s", 18, 3, 2}, {"W", 18, 3, 2},
      {"4", 18, 3, 2}, {"w", 18, 3, 2}, {"Q", 18, 3, 0}, {"7", 18, 3, 0}, {ExtendedKey(scan::kUp), 18, 3, 0},
  };
  // A state whose first step brings no band, so the field shows only the march.
  const std::uint32_t start = FindState([](RandomSource& r) { return BandDraw(r, 1).second > 74; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Harness fresh;
    fresh.random.SetState(start);
    fresh.platform.TypeText("1\r");
    fresh.platform.Type(c.key);
    fresh.platform.EndAt(0);
    fresh.RunStep([&] { ExodusGame(fresh.program); });
    const ExodusVars& game = fresh.program.vars.exodus;
    EXPECT_EQ(game.israelitesRow, c.row);
    EXPECT_EQ(game.israelitesColumn, c.column);
    EXPECT_EQ(DrawsBetween(start, fresh.random.State()), c.draws);
    EXPECT_EQ(fresh.Row(static_cast<int>(c.row))[static_cast<int>(c.column)], 'I');
    if (c.row != 18 || c.column != 3) {
      EXPECT_EQ(fresh.Row(18)[3], '+');
    }
    EXPECT_TRUE(GridIsClear(fresh.program.vars.grid));
  }
}

TEST_F(ExodusTest, AStepBringsABandWhereTheDrawsPutIt) {
  struct Case {
    float difficulty;
    int bandRow;
    int bandColumn;  // past 74: no band
  };
  // Column 100 brings a band at no difficulty; 74 is the last column that
  // does. At difficulty 50 the draws spread over columns 3 to 232.
  for (const Case& c :
       {Case{1, 5, 10}, Case{1, 2, 74}, Case{1, 17, 75}, Case{50, 9, 100}, Case{50, 12, 30}}) {
    SCOPED_TRACE(c.bandColumn);
    const std::uint32_t start = FindState([&](RandomSource& r) {
      return BandDraw(r, c.difficulty) == std::make_pair(c.bandRow, c.bandColumn);
    });
    Harness fresh;
    fresh.random.SetState(start);
    fresh.program.vars.shared.difficulty = c.difficulty + 10;
    fresh.platform.TypeText("E");
    fresh.platform.EndAt(0);
    fresh.RunStep([&] { ExodusReplay(fresh.program); });
    const Grid& cells = fresh.program.vars.grid;
    std::set<std::pair<int, int>> expected;
    if (c.bandColumn <= 74) {
      for (int row = c.bandRow; row <= c.bandRow + 1; ++row) {
        for (int column = c.bandColumn; column <= c.bandColumn + 2; ++column) expected.insert({row, column});
      }
    }
    std::set<std::pair<int, int>> marked;
    for (int row = 0; row < 27; ++row) {
      for (int column = 0; column < 81; ++column) {
        if (cells[row][column] != 1) continue;
        marked.insert({row, column});
        EXPECT_EQ(fresh.Row(row)[column], 'A');
      }
    }
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(DrawsBetween(start, fresh.random.State()), 2);
    EXPECT_EQ(fresh.Row(18)[4], 'I');
  }
}

TEST_F(ExodusTest, StepIntoTheWallKeepsThePlaceDrawsABandAndItsCellDrivesBack) {
  // The band of the first step falls on rows 17 and 18, columns 3 to 5:
  // on the Israelites' own cell.
  const std::uint32_t start =
      FindState([](RandomSource& r) { return BandDraw(r, 1) == std::make_pair(17, 3); });
  h.random.SetState(start);
  Play("1\rS");
  EXPECT_EQ(grid[18][3], 1);
  EXPECT_EQ(At(18, 3), 'I');
  EXPECT_EQ(v.timesDrivenBack, 0);
  EXPECT_EQ(DrawsBetween(start, h.random.State()), 2);

  // A further step into the wall, standing on the band; the script ends at
  // the first idle poll of the next march.
  Harness again;
  again.random.SetState(start);
  again.platform.TypeText("1\rSS");
  again.platform.EndAt(kDrivenBackPause);
  again.RunStep([&] { ExodusGame(again.program); });
  EXPECT_EQ(again.program.vars.exodus.timesDrivenBack, 1);
  EXPECT_EQ(DrawsBetween(start, again.random.State()), 2);
  // The drive-back band: the cell, its neighbours and the three above.
  for (int row = 17; row <= 18; ++row) {
    for (int column = 2; column <= 5; ++column) EXPECT_EQ(again.program.vars.grid[row][column], 1);
  }
  EXPECT_EQ(again.Row(18).substr(1, 5), "**IAA");
  EXPECT_EQ(again.Text(21), kKeyPrompt);
}

TEST_F(ExodusTest, BattleRollsClearTheirCells) {
  struct Case {
    int roll;
    std::set<std::pair<int, int>> cleared;
  };
  const std::vector<Case> cases = {
      {1, {}},
      {2, {{17, 2}, {17, 3}, {17, 4}}},
      {3, {{17, 3}}},
      {4, {{18, 3}, {18, 4}, {18, 5}, {17, 3}}},
      {5, {{18, 3}, {18, 4}, {18, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    const std::uint32_t start =
        FindState([&](RandomSource& r) { return DrawInRange(r.Next(), 5, 1) == c.roll; });
    Harness fresh;
    fresh.random.SetState(start);
    // Amorites stand all round the start, on the screen and in the Grid.
    for (int row = 16; row <= 18; ++row) {
      PrintAt(fresh.program, static_cast<float>(row), 2, "AAAAA", true);
      for (int column = 2; column <= 6; ++column) fresh.program.vars.grid[row][column] = 1;
    }
    fresh.program.vars.shared.difficulty = 11;
    fresh.platform.TypeText("X");
    // A lost battle holds its message before the next march.
    fresh.platform.EndAt(c.roll == 1 ? kDrivenBackPause : 0);
    fresh.RunStep([&] { ExodusReplay(fresh.program); });
    EXPECT_EQ(fresh.program.vars.shared.battleRoll, c.roll);
    EXPECT_EQ(DrawsBetween(start, fresh.random.State()), 1);
    EXPECT_EQ(fresh.program.vars.exodus.timesDrivenBack, c.roll == 1 ? 1 : 0);
    for (int row = 16; row <= 18; ++row) {
      for (int column = 2; column <= 6; ++column) {
        const bool cleared = c.cleared.count({row, column}) > 0;
        EXPECT_EQ(fresh.program.vars.grid[row][column], cleared ? 0 : 1) << row << "," << column;
        char shown = column == 2 ? '*' : 'A';
        if (row == 18 && column == 3) shown = c.roll == 1 ? 'I' : '+';
        if (cleared) shown = ' ';
        EXPECT_EQ(fresh.Row(row)[column], shown) << row << "," << column;
      }
    }
  }
}

TEST_F(ExodusTest, FifthDriveBackEndsTheGameWithGameOverAndAClearGrid) {
  // A lost battle drives them back and leaves a band on the start, where
  // every step into the wall drives them back again.
  const std::uint32_t start = FindState([](RandomSource& r) { return DrawInRange(r.Next(), 5, 1) == 1; });
  h.random.SetState(start);
  // The end's bell waits, so the clock runs on past the last key.
  const Harness::Result result = Play("1\rXSSSS", 1e6);
  EXPECT_EQ(result.ending, Harness::Ending::Exited);
  EXPECT_EQ(step, ShellStep::PlayAgain);
  EXPECT_EQ(v.timesDrivenBack, 5);
  EXPECT_EQ(h.Text(21), kGameOver);
  EXPECT_EQ(h.Row(21).size(), 80u);
  EXPECT_EQ(h.Text(1), " " + std::string(78, '*'));
  EXPECT_EQ(h.platform.Bells(), 1);
  EXPECT_TRUE(GridIsClear(grid));
  EXPECT_EQ(DrawsBetween(start, h.random.State()), 1);
}

TEST_F(ExodusTest, EveryDriveBackIsShownWithTheBandWhereTheyWereCaughtBeforeTheMarchGoesOn) {
  // The first battle is lost at the start (18, 3); each step into the wall
  // then lands on the band it left there.
  const std::uint32_t start = FindState([](RandomSource& r) { return DrawInRange(r.Next(), 5, 1) == 1; });
  h.random.SetState(start);
  struct Held {
    std::string message;
    std::string band;   // row 18 from column 2: the band over the caught cell
    std::string above;  // row 17 from column 2
    float loopCounter;
    float timesDrivenBack;
  };
  std::vector<Held> held;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Sleep || e.units != kDrivenBackPause) return;
    held.push_back({h.Text(21), h.Row(18).substr(2, 3), h.Row(17).substr(2, 3),
                    h.program.vars.shell.loopCounter, v.timesDrivenBack});
  };
  Play("1\rXSSSS", 1e6);
  ASSERT_EQ(held.size(), 5u);
  for (std::size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(held[i].message, kDrivenBack);
    EXPECT_EQ(held[i].band, "AAA");
    EXPECT_EQ(held[i].above, "AAA");
    // The pause counts with the shared counter like every other pause.
    EXPECT_EQ(held[i].loopCounter, kDrivenBackPause + 1);
    EXPECT_EQ(held[i].timesDrivenBack, static_cast<float>(i + 1));
  }
  // The fifth is held too, and only then does "GAME OVER" come.
  EXPECT_EQ(h.Text(21), kGameOver);
  EXPECT_EQ(DrawsBetween(start, h.random.State()), 1);
}

// The first step of a shortest way over free cells from where the
// Israelites stand to `goal`, or "" when there is none. The goal and their
// own cell count as free whatever stands there.
Key StepTowards(const Grid& grid, int row0, int column0, int goalRow, int goalColumn) {
  constexpr int dr[] = {-1, 1, 0, 0};
  constexpr int dc[] = {0, 0, 1, -1};
  // The key that steps back along each direction the search went.
  const Key back[] = {"S", "N", "W", "E"};
  std::array<std::array<int, 81>, 27> from{};
  for (auto& line : from) line.fill(-1);
  std::deque<std::pair<int, int>> queue = {{goalRow, goalColumn}};
  from[goalRow][goalColumn] = 4;
  while (!queue.empty()) {
    const auto [row, column] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int r = row + dr[d];
      const int c = column + dc[d];
      if (r < 2 || r > 18 || c < 3 || c > 76 || from[r][c] >= 0) continue;
      if (r == row0 && c == column0) return back[d];
      if (grid[r][c] != 0) continue;
      from[r][c] = d;
      queue.push_back({r, c});
    }
  }
  return "";
}

// Quail entered next, from the menu's state, with the Grid as it stands:
// the line that counts the quail it has hidden.
std::string QuailCount(Harness& h) {
  h.random.SetState(kMenuState);
  h.platform.Type("Y");
  std::string count;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (count.empty() && e.kind == Event::Kind::Wait && h.Text(22).find("HIDING QUAIL") != std::string::npos) {
      count = h.Text(22);
    }
  };
  h.RunStep([&] { QuailGame(h.program); });
  return count;
}

// Exodus writes the Grid from row 1 (a drive-back on row 2 leaves a band on
// rows 1 and 2) to row 18 (one at the start), in the columns Quail and
// Daniel use too. Whether the game is won or lost, none of it is left for
// them.
TEST(ExodusGridTest, NoBandOfAnyRowIsLeftForALaterQuailWhicheverWayTheGameEnds) {
  Harness fresh;
  const std::string freshCount = QuailCount(fresh);
  ASSERT_EQ(freshCount, "FIND 54 HIDING QUAIL HORIZONAL? (A-Z)");

  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    Harness h;
    h.random.SetState(kMenuState);
    const ExodusVars& v = h.program.vars.exodus;
    const Grid& grid = h.program.vars.grid;
    h.platform.TypeText("50\r");
    h.platform.EndAt(1e7);
    bool bottomBand = false, topBand = false;
    h.platform.onEvent = [&](const Screen&, const Event& e) {
      if (e.kind != Event::Kind::Poll || h.Text(21) != kKeyPrompt) return;
      const int row = static_cast<int>(v.israelitesRow);
      const int column = static_cast<int>(v.israelitesColumn);
      bottomBand = bottomBand || grid[17][2] + grid[18][4] == 2;
      topBand = topBand || grid[1][2] + grid[1][4] == 2;
      Key key;
      if (!bottomBand) {
        key = "X";  // battles at the start until one is lost there
      } else if (!topBand) {
        // Up to row 2, and battles there until one is lost.
        if (row != 2 || column != 3) key = StepTowards(grid, row, column, 2, 3);
      } else if (win) {
        key = StepTowards(grid, row, column, 2, 76);
      } else {
        key = "S";  // into the wall from the band on the start
      }
      h.platform.Type(key.empty() ? "X" : key);
    };
    ShellStep step = ShellStep::End;
    EXPECT_EQ(h.RunStep([&] { step = ExodusGame(h.program); }).ending, Harness::Ending::Exited);
    EXPECT_EQ(step, ShellStep::PlayAgain);
    EXPECT_TRUE(bottomBand);
    EXPECT_TRUE(topBand);
    EXPECT_EQ(h.Text(21), win ? kWon : kGameOver);
    EXPECT_TRUE(GridIsClear(grid));
    EXPECT_EQ(QuailCount(h), freshCount);
  }
}

TEST_F(ExodusTest, PromisedLandWinsEvenUnderABand) {
  // At difficulty 50 the first step's band covers the "P" and shuts it in.
  const std::uint32_t start =
      FindState([](RandomSource& r) { return BandDraw(r, 50) == std::make_pair(2, 74); });
  h.random.SetState(start);
  h.platform.TypeText("50\r");
  h.platform.EndAt(1e6);
  bool landCoveredAtTheEnd = false;
  int presses = 0;
  // A player who walks a shortest free way to the "P"; while it is shut in
  // he goes below it and battles until the cell above him is cleared.
  Watch([&]() -> Key {
    landCoveredAtTheEnd = grid[2][76] == 1;
    if (++presses > 2000) return "";
    const int row = static_cast<int>(v.israelitesRow);
    const int column = static_cast<int>(v.israelitesColumn);
    Key key = StepTowards(grid, row, column, 2, 76);
    if (key.empty() && (row != 4 || column != 76)) key = StepTowards(grid, row, column, 4, 76);
    return key.empty() ? "X" : key;
  });
  const Harness::Result result = h.RunStep([&] { step = ExodusGame(h.program); });
  EXPECT_EQ(result.ending, Harness::Ending::Exited);
  EXPECT_TRUE(landCoveredAtTheEnd);
  EXPECT_EQ(v.israelitesRow, 2);
  EXPECT_EQ(v.israelitesColumn, 76);
  EXPECT_EQ(h.Text(21), kWon);
  EXPECT_EQ(h.platform.Bells(), 1);
  EXPECT_TRUE(GridIsClear(grid));
  EXPECT_EQ(step, ShellStep::PlayAgain);
}

TEST_F(ExodusTest, EveryReplayIsTenLowerButNeverBelowOne) {
  h.platform.TypeTextAt(0, "5");
  h.platform.TypeText("25\r");
  h.platform.EndAt(1e6);
  std::vector<float> played;
  bool newGame = true;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Poll) return;
    if (h.Text(21) == kKeyPrompt) {
      if (newGame) played.push_back(difficulty);
      newGame = false;
      // Battles until one is lost, then into the wall on the band it left.
      h.platform.Type(v.timesDrivenBack == 0 ? "X" : "S");
    } else if (h.Text(21) == kGameOver && !newGame) {
      newGame = true;
      h.platform.Type(played.size() < 5 ? "Y" : "N");
    }
  };
  h.Run(AllGames());
  EXPECT_EQ(played, (std::vector<float>{25, 15, 5, 1, 1}));
}

}  // namespace
}  // namespace kal
