// The shell on the virtual clock: the menu's blink and reseed, the keys it
// takes and drops, the play-again question and the program-wide reset.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using Event = test::ScriptedPlatform::Event;

// A game that lives in the tests only: it records how it was entered and
// what it found, prints one line and asks to be played again.
struct Visit {
  bool replay;
  double at;
  ShellState shell;
  std::string row1;  // 0-based row 1, where the border begins
  std::uint32_t randomState;
};
// Global because the game table holds plain function pointers, which can carry no state of their
// own. It outlives a single test, so SetUp empties it.
std::vector<Visit> g_visits;

// Both entries share this body and differ in the replay flag. The cast is unchecked and relies on
// Harness having built the console on a ScriptedPlatform.
ShellStep Record(Program& program, bool replay) {
  auto& platform = static_cast<test::ScriptedPlatform&>(program.console.platform());
  // Recorded before the line below is printed and menuKey is set, so a visit shows what the shell
  // handed over and not the game's own traces.
  g_visits.push_back(
      {replay, platform.Now(), program.vars.shell, program.console.screen().Row(2), program.random.State()});
  PrintAt(program, 22, 10, "THE TEST GAME IS OVER", true);
  program.vars.shell.menuKey = "4";
  return ShellStep::PlayAgain;
}
ShellStep TestFirst(Program& program) { return Record(program, false); }
ShellStep TestReplay(Program& program) { return Record(program, true); }

GameTable TestGames() {
  GameTable table;
  // The index is the menu digit. The other slots stay empty, which lets a test press a digit that
  // has no game.
  table[4] = {&TestFirst, &TestReplay};
  return table;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { g_visits.clear(); }
  Harness h;
};

TEST_F(ShellTest, TitleScreenAsDrawn) {
  // Time 100 falls inside the blank 200 units that open the first pass, so the prompt's row, 18
  // counted from 0, is expected empty.
  h.platform.EndAt(100);
  h.Run(TestGames());
  const char* expected[] = {
      "",
      " ******************************************************************************",
      " **                                                                          **",
      " **                         KALVENTORIUMSPLENDAX                             **",
      " **                                                                          **",
      " ******************************************************************************",
      "",
      "",
      "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS",
      "",
      "        2  MANNA FROM HEAVEN                  7  HEAVENLY MANSIONS",
      "",
      "        3  THE QUAIL GAME                     8  THE CHURCH GROWTH GAME",
      "",
      "        4  MOSES' ROD                         9  THE RAPTURE GAME",
      "",
      "        5  THE EXODUS GAME                    0  EXIT TO SYSTEM",
      "",
      "",
      "",
      "                      NINE GAMES FROM THE BIBLE FOR ONE PLAYER",
      "                             PLAYED AT THE KEYBOARD",
      "                       PRESS A DIGIT TO CHOOSE, 0 TO LEAVE",
      "",
      "",
  };
  for (int row = 0; row < 25; ++row) EXPECT_EQ(h.Text(row), expected[row]) << "row " << row;
}

TEST_F(ShellTest, PromptBlinksOn200Off400AndReseedsOnEveryPass) {
  struct Seen {
    double at;
    bool shown;
    std::uint32_t state;
  };
  std::vector<Seen> seen;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind == Event::Kind::Sleep) {
      seen.push_back({e.at, screen.Row(19).substr(24, 24) == "INPUT GAME CHOICE NUMBER", h.random.State()});
    }
  };
  h.platform.EndAt(1800);
  h.Run(TestGames());
  ASSERT_GE(seen.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].at, 200.0 * i);
    // A sample is taken as a sleep starts: in the first pass the prompt is hidden from 0, shown
    // from 200 and hidden again from 400, so the middle one of three sees it.
    EXPECT_EQ(seen[i].shown, i % 3 == 1);
    if (i % 3 != 0) {
      EXPECT_EQ(seen[i].state, 0x805800u);
    }
  }
}

TEST_F(ShellTest, KeyTypedMidPassIsAnsweredAtTheNextPass) {
  // A pass takes its key as it starts and acts on it as it ends. The pass begun at 0 finds
  // nothing, the one begun at 600 takes the key, and the game starts at 1200.
  h.platform.TypeAt(100, "4");
  h.Run(TestGames());
  ASSERT_EQ(g_visits.size(), 1u);
  EXPECT_EQ(g_visits[0].at, 1200);
}

TEST_F(ShellTest, InvalidKeysEachCostOnePass) {
  for (const Key& key : {Key("x"), Key("a"), Key("!"), ExtendedKey(scan::kLeft), ExtendedKey(59), Key("1")}) {
    h.platform.TypeAt(0, key);
  }
  // The six keys before it use up the passes begun at 0 to 3000, so "4" is taken at 3600 and the
  // game starts at 4200.
  h.platform.TypeAt(0, "4");
  h.Run(TestGames());
  ASSERT_EQ(g_visits.size(), 1u);
  EXPECT_EQ(g_visits[0].at, 7 * 600);  // "1" has no game in this table
}

TEST_F(ShellTest, FirstEntryFindsTheBorderAndTheShellsState) {
  h.platform.TypeAt(0, "4");
  h.Run(TestGames());
  ASSERT_EQ(g_visits.size(), 1u);
  const Visit& v = g_visits[0];
  EXPECT_FALSE(v.replay);
  EXPECT_EQ(v.row1, " " + std::string(78, '*') + " ");
  EXPECT_EQ(v.shell.cursorRow, 6);
  EXPECT_EQ(v.shell.cursorColumn, 77);
  EXPECT_EQ(v.shell.clearPending, 0);
  EXPECT_EQ(v.shell.pauseLength, 200);
  // Pause leaves its counter one past the last unit counted, so a wait of 200 ends at 201.
  EXPECT_EQ(v.shell.loopCounter, 201);
  EXPECT_EQ(v.shell.menuKey, "4");
  EXPECT_EQ(v.shell.choiceNumber, 4);
  EXPECT_EQ(v.randomState, 0x805800u);
}

TEST_F(ShellTest, PlayAgainWaits2500ThenBlinksAndYReplaysOnAClearScreen) {
  h.platform.TypeAt(0, "4");
  // Both keys arrive during the result's pause and stay queued until the question starts at 3100.
  // "q" costs the pass up to 3500, "y" the one up to 3900.
  h.platform.TypeAt(1300, "q");  // read by the question's first pass
  h.platform.TypeAt(1300, "y");  // read by its second pass
  h.Run(TestGames());
  ASSERT_EQ(g_visits.size(), 2u);
  // Entered at 600; 2500 units of the result, then two passes of 400.
  EXPECT_EQ(g_visits[1].at, 600 + 2500 + 800);
  const Visit& v = g_visits[1];
  EXPECT_TRUE(v.replay);
  EXPECT_EQ(v.row1, std::string(80, ' '));
  EXPECT_EQ(v.shell.cursorRow, 22);
  EXPECT_EQ(v.shell.cursorColumn, 0);
  EXPECT_EQ(v.shell.pauseLength, 200);
  EXPECT_EQ(v.shell.loopCounter, 201);
  EXPECT_EQ(v.shell.answerKey, "Y");
  EXPECT_EQ(v.shell.choiceNumber, 4);
}

TEST_F(ShellTest, PlayAgainQuestionCoversRow22AndBlinks) {
  std::vector<std::string> rows;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    // The menu's last sleep starts at 400, so the limit of 600 keeps its samples out. rows[0] is
    // the result's long pause; the question's sleeps follow from 3100.
    if (e.kind == Event::Kind::Sleep && e.at >= 600) rows.push_back(screen.Row(23));
  };
  h.platform.TypeAt(0, "4");
  h.platform.EndAt(600 + 2500 + 800);
  h.Run(TestGames());
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 31), "          THE TEST GAME IS OVER");
  const std::string question = std::string(26, ' ') + "DO YOU WANT TO PLAY AGAIN?" + std::string(25, ' ');
  EXPECT_EQ(rows[1].substr(0, 77), question);
  EXPECT_EQ(rows[2], std::string(80, ' '));
  EXPECT_EQ(rows[3].substr(0, 77), question);
}

TEST_F(ShellTest, NAtThePlayAgainQuestionDrawsTheTitleScreenAgain) {
  for (const Key& answer : {Key("n"), Key("N")}) {
    SCOPED_TRACE(answer);
    Harness run;
    // SetUp runs once per test, not once per answer, so the visits of the first round must be
    // dropped here.
    g_visits.clear();
    run.platform.TypeAt(0, "4");
    run.platform.TypeAt(1300, answer);
    // The answer is taken at 3100 and its pass ends at 3500; the extra 100 units let the title be
    // drawn again.
    run.platform.EndAt(600 + 2500 + 400 + 100);
    run.Run(TestGames());
    EXPECT_EQ(g_visits.size(), 1u);
    EXPECT_EQ(run.Text(3), " **                         KALVENTORIUMSPLENDAX                             **");
    EXPECT_EQ(run.Text(22), "                       PRESS A DIGIT TO CHOOSE, 0 TO LEAVE");
  }
}

TEST_F(ShellTest, ReplayedGameContinuesTheRandomSequenceMenuGameStartsAfterReseed) {
  h.platform.TypeAt(0, "4");
  h.platform.TypeAt(1300, "Y");
  h.platform.EndAt(6000);
  h.random.SetState(0x123456);
  h.Run(TestGames());
  ASSERT_EQ(g_visits.size(), 2u);
  // The reseed replaces the upper bytes and keeps the low one: 0x123456 becomes 0x805856.
  EXPECT_EQ(g_visits[0].randomState, 0x805856u);
  EXPECT_EQ(g_visits[1].randomState, 0x805856u);  // no reseed and no draws in between
}

TEST_F(ShellTest, ZeroEndsTheProgramWithTheMenuLeftOnTheScreen) {
  h.platform.TypeAt(0, "0");
  const Harness::Result result = h.Run(TestGames());
  EXPECT_EQ(result.ending, Harness::Ending::Exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(h.platform.Now(), 600);
  EXPECT_EQ(h.Text(8), "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS");
  EXPECT_EQ(h.console.screen().CursorRow(), 20);
  EXPECT_EQ(h.console.screen().CursorColumn(), 1);
}

TEST_F(ShellTest, CtrlCEndsTheProgramFromTheMenu) {
  h.platform.TypeAt(700, "\x03");
  const Harness::Result result = h.Run(TestGames());
  EXPECT_EQ(result.ending, Harness::Ending::ProgramEnded);
  // 130 is the usual status for an interrupt: 128 plus signal number 2.
  EXPECT_EQ(result.status, 130);
  EXPECT_LE(h.platform.Now(), 1200);
}

TEST_F(ShellTest, PositionCursorClampsNegativeRowsAndClearsOnRequest) {
  h.program.vars.shell.cursorRow = -3;
  h.program.vars.shell.cursorColumn = 2.5;  // 3.5 rounds to the even 4
  PositionCursor(h.program);
  EXPECT_EQ(h.program.vars.shell.cursorRow, 0);
  EXPECT_EQ(h.console.screen().CursorRow(), 1);
  EXPECT_EQ(h.console.screen().CursorColumn(), 4);

  h.console.PrintText("SOMETHING", false);
  h.program.vars.shell.clearPending = 1;
  // Row 99 is far below the screen, yet with a clear pending the call returns normally, leaves the
  // row as it was and uses up the request.
  h.program.vars.shell.cursorRow = 99;
  PositionCursor(h.program);
  EXPECT_EQ(h.Text(0), "");
  EXPECT_EQ(h.program.vars.shell.clearPending, 0);
  EXPECT_EQ(h.program.vars.shell.cursorRow, 99);
}

TEST_F(ShellTest, PositionOffTheScreenIsTheFatalError) {
  h.program.vars.shell.cursorRow = 5;
  // Columns count from 0 to 79 here, so 80 is the first one past the right edge.
  h.program.vars.shell.cursorColumn = 80;
  const Harness::Result result = h.RunStep([&] { PositionCursor(h.program); });
  EXPECT_EQ(result.ending, Harness::Ending::ProgramEnded);
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(h.Text(1), "Illegal function call in PositionCursor");
}

TEST_F(ShellTest, PauseCountsWholeUnits) {
  struct Case {
    float length;
    float counter;
    double units;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{0.5f, 1, 0}, Case{1, 2, 1}, Case{2.5f, 3, 2}, Case{200, 201, 200},
                        Case{-4, 1, 0}, Case{std::nanf(""), 1, 0}}) {
    SCOPED_TRACE(c.length);
    Harness run;
    run.program.vars.shell.pauseLength = c.length;
    Pause(run.program);
    EXPECT_EQ(run.program.vars.shell.loopCounter, c.counter);
    EXPECT_EQ(run.platform.Now(), c.units);
  }
}

TEST_F(ShellTest, ResetAllClearsEveryVariableButNotTheScreenOrTheRandomSource) {
  h.program.vars.shell.menuKey = "3";
  h.program.vars.shell.cursorRow = 7;
  h.program.vars.grid[3][4] = 2;
  h.program.vars.shared.difficulty = 17;
  h.console.PrintText("STILL HERE", false);
  // The twin starts in the same state and makes the same single draw. If ResetAll restarted the
  // source, the two would differ at the last check.
  RandomSource twin;
  h.random.Next();
  twin.Next();
  ResetAll(h.program);
  EXPECT_EQ(h.program.vars.shell.menuKey, "");
  EXPECT_EQ(h.program.vars.shell.cursorRow, 0);
  EXPECT_EQ(h.program.vars.grid[3][4], 0);
  EXPECT_EQ(h.program.vars.shared.difficulty, 0);
  EXPECT_EQ(h.Text(0), "STILL HERE");
  EXPECT_EQ(h.random.Next(), twin.Next());
}

TEST_F(ShellTest, StarBorderLeavesRow6Column77) {
  DrawStarBorder(h.program);
  EXPECT_EQ(h.Text(1), " " + std::string(78, '*'));
  EXPECT_EQ(h.Text(3), " **" + std::string(74, ' ') + "**");
  // A game's first entry finds these same two values, so a change to where the border ends also
  // changes what games start from.
  EXPECT_EQ(h.program.vars.shell.cursorRow, 6);
  EXPECT_EQ(h.program.vars.shell.cursorColumn, 77);
}

}  // namespace
}  // namespace kal
