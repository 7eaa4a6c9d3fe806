// Daniel in the lions' den on the virtual clock: the dens the reseeds give,
// the turns with the lions' steps, the results, the tally and the farewell.
// Dens are reached from program start, where every den of a visit is fixed:
// den n is the n-th game of the den, the earlier ones given up with "0".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using Event = test::ScriptedPlatform::Event;
using Position = std::pair<int, int>;  // den (row, column)
using Keys = std::vector<Key>;

// Lions 1 to 5, Daniel, then pits 7 to 21.
const std::vector<Position> kFirstDen = {
    {2, 10}, {6, 10}, {3, 13}, {5, 4}, {8, 7},  {3, 12}, {6, 17}, {7, 10}, {5, 5},  {6, 5},  {4, 9},
    {3, 4},  {2, 9},  {2, 13}, {5, 7}, {7, 17}, {6, 19}, {7, 13}, {3, 10}, {4, 18}, {2, 11},
};
const std::vector<Position> kSecondDen = {
    {9, 19}, {2, 11}, {2, 18}, {3, 13}, {8, 16}, {9, 18}, {5, 4}, {7, 7},  {5, 13}, {8, 14}, {3, 3},
    {6, 12}, {7, 14}, {4, 6},  {5, 9},  {4, 3},  {5, 3},  {8, 9}, {3, 16}, {8, 13}, {8, 15},
};

const char kCaught[] = "YOU DID NOT KEEP THE LIONS FROM DANIEL SO GOD RAPTURED HIM";

// The keys that reach den n and then play `keys` in it.
Keys InDen(int n, const Keys& keys) {
  Keys all{"Y"};
  for (int i = 1; i < n; ++i) {
    all.push_back("0");
    all.push_back("Y");
  }
  all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

// "6" at the menu's first pass, then `keys` typed ahead; the run ends where
// the program waits for a key with none left (or at the clock's end).
void Visit(Harness& h, const Keys& keys) {
  h.platform.TypeAt(0, "6");
  for (const Key& key : keys) h.platform.TypeAt(0, key);
  h.Run(AllGames());
}

std::vector<Position> Pieces(const Harness& h) {
  const DanielVars& d = h.program.vars.daniel;
  std::vector<Position> pieces;
  for (int k = 1; k <= 21; ++k) {
    pieces.emplace_back(static_cast<int>(d.pieceRow[k]), static_cast<int>(d.pieceColumn[k]));
  }
  return pieces;
}

// Reseeds keep the low byte of the random state, which moves only with the
// draws, so it tells how many draws (three per attempt) have been made.
std::uint32_t LowByteAfterDraws(int draws) {
  RandomSource counter;
  counter.SetState(0);
  for (int i = 0; i < draws; ++i) counter.Next();
  return counter.State() & 0xFF;
}
std::uint32_t LowByte(const Harness& h) { return h.random.State() & 0xFF; }

// What den cell (row, column) shows: " ", "O", "@" or "T".
std::string Shown(const Harness& h, int row, int column) {
  return h.Row(2 * (row - 1)).substr(2 * (column - 1), 1);
}
int CountShown(const Harness& h, char mark) {
  int count = 0;
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 20; ++column) count += Shown(h, row, column)[0] == mark;
  }
  return count;
}
// The lion count line right of the bottom den row, trailing blanks removed.
std::string CountLine(const Harness& h) {
  std::string line = h.Row(18).substr(40);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A row inside the star border with `text` from `column`, trailing blanks removed.
std::string InsideBorder(int column, const std::string& text) {
  std::string row(80, ' ');
  row.replace(1, 2, "**").replace(77, 2, "**").replace(column, text.size(), text);
  return row.substr(0, 79);
}

class DanielTest : public ::testing::Test {
 protected:
  Harness h;
};

TEST_F(DanielTest, TitleAndInstructionsThenTheFirstQuestionIgnoresOtherKeys) {
  Visit(h, {"x", ExtendedKey(scan::kUp), "1"});
  EXPECT_EQ(h.Text(2), InsideBorder(27, "DANIEL IN THE LION'S DEN"));
  EXPECT_EQ(h.Text(3), " **" + std::string(74, ' ') + "**");
  EXPECT_EQ(h.Text(5), " " + std::string(78, '*'));
  EXPECT_EQ(h.Text(6), " DANIEL (T) IS IN A DEN WITH 5 LIONS (@). TELL DANIEL WHICH WAY TO MOVE TO");
  EXPECT_EQ(h.Text(7), " KEEP AWAY FROM THE LIONS AND TO LEAD THE LIONS TO FALL INTO THE PITS (O) OR");
  EXPECT_EQ(h.Text(8), " TO FIGHT EACH OTHER. DON'T LET DANIEL FALL INTO A PIT!");
  EXPECT_EQ(h.Text(9), "");
  EXPECT_EQ(h.Text(10), "");
  EXPECT_EQ(h.Text(11), "MOVES ARE:    7 8 9");
  EXPECT_EQ(h.Text(12), "              4 T 6     5  IS NO MOVE");
  EXPECT_EQ(h.Text(13), "              1 2 3     0  GIVE UP");
  EXPECT_EQ(h.Text(14), "");
  EXPECT_EQ(h.Text(15), "READY TO BEGIN GAME?");
  // Still at the question: no den drawn, the cursor below it.
  EXPECT_EQ(h.Text(20), "");
  EXPECT_EQ(h.console.screen().CursorRow(), 17);
  EXPECT_EQ(h.console.screen().CursorColumn(), 1);
  // Reseeded with 9 on entry, nothing drawn yet.
  EXPECT_EQ(h.random.State(), 0x402200u);
}

TEST_F(DanielTest, FirstDenFromProgramStartIsPlacedInTwentyOneAttempts) {
  Visit(h, {"Y"});
  EXPECT_EQ(Pieces(h), kFirstDen);
  EXPECT_EQ(LowByte(h), LowByteAfterDraws(3 * 21));
  const char* expected[] = {
      "O O O O O O O O O O O O O O O O O O O O",
      "",
      "O               O @ O   O             O             DANIEL    =T",
      "",
      "O     O           O   T @             O             LIONS     =@",
      "",
      "O               O                 O   O             PITS      =O",
      "",
      "O     @ O   O                         O",
      "",
      "O       O         @             O   O O             MOVES (1-9):",
      "",
      "O                 O     O       O     O             7 8 9",
      "",
      "O           @                         O             4 T 6     5  IS NO MOVE",
      "",
      "O                                     O             1 2 3     0  GIVE UP",
      "",
      "O O O O O O O O O O O O O O O O O O O O      THERE ARE 5 LIONS AFTER DANIEL",
      "",
      "TELL DANIEL WHICH WAY TO MOVE",
      "",
  };
  for (int row = 0; row < 22; ++row) EXPECT_EQ(h.Text(row), expected[row]) << "row " << row;
  EXPECT_EQ(h.console.screen().CursorRow(), 22);
  EXPECT_EQ(h.console.screen().CursorColumn(), 1);
}

// The turns draw nothing, so how the first game goes cannot change the next.
TEST(DanielSecondDen, IsTheSameWhateverTheFirstGameWas) {
  const Keys firstGames[] = {{"0"}, {"7"}, {"5"}, {"6"}, {"1", "7"}};
  for (const Keys& firstGame : firstGames) {
    Harness h;
    Keys keys{"Y"};
    keys.insert(keys.end(), firstGame.begin(), firstGame.end());
    keys.push_back("Y");
    Visit(h, keys);
    EXPECT_EQ(Pieces(h), kSecondDen) << "after " << firstGame.size() << " keys, first " << firstGame[0];
    EXPECT_EQ(LowByte(h), LowByteAfterDraws(3 * (21 + 23))) << "first " << firstGame[0];
  }
}

TEST(DanielGivingUp, CountsTheKeysAndEndsTheGameAtOnce) {
  struct Case {
    int den;
    Keys keys;
    std::string result;
    std::string tally;
  };
  const Case cases[] = {
      {1,
       {"0"},
       "SORRY TO SEE YOU QUIT AFTER ONLY  1 MOVE",
       "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?"},
      // Letters and arrows are not moves; 5 is.
      {3,
       {"1", "A", ExtendedKey(scan::kLeft), "1", "0"},
       "SORRY TO SEE YOU QUIT AFTER ONLY  3 MOVES.",
       "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  3  WANT TO PLAY AGAIN?"},
      {3,
       {"5", "0"},
       "SORRY TO SEE YOU QUIT AFTER ONLY  2 MOVES.",
       "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  3  WANT TO PLAY AGAIN?"},
  };
  for (const Case& c : cases) {
    Harness h;
    std::vector<Position> before;
    h.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (e.kind == Event::Kind::Wait && screen.Row(21).starts_with("TELL DANIEL")) before = Pieces(h);
    };
    Visit(h, InDen(c.den, c.keys));
    EXPECT_EQ(h.Text(20), c.result) << c.result;
    EXPECT_EQ(h.Text(21), c.tally) << c.result;
    // Neither Daniel nor the lions moved, and the cursor waits behind the question.
    EXPECT_EQ(Pieces(h), before) << c.result;
    EXPECT_EQ(h.console.screen().CursorRow(), 22);
    EXPECT_EQ(h.console.screen().CursorColumn(), 72);
  }
}

TEST(DanielPit, EndsTheGameWhateverTheLionsDo) {
  struct Case {
    int den;
    Keys keys;
    Position pit;
    std::string result;
    std::string countLine;
  };
  const Case cases[] = {
      // An inner pit; lion 1 follows him in.
      {1, {"7"}, {2, 11}, "DANIEL FELL INTO A PIT AFTER ONLY  1 MOVE", "     THERE ARE 4 LIONS AFTER DANIEL"},
      // The outer ring.
      {3, {"8"}, {1, 8}, "DANIEL FELL INTO A PIT AFTER ONLY  1 MOVE", "     THERE ARE 5 LIONS AFTER DANIEL"},
      {1,
       {"1", "7"},
       {3, 10},
       "DANIEL FELL INTO A PIT AFTER ONLY  2 MOVES",
       "     THERE ARE 4 LIONS AFTER DANIEL"},
      // The last two lions follow him into the pit in the same turn: still a loss.
      {3, {"2", "6", "9", "3"}, {3, 11}, "DANIEL FELL INTO A PIT AFTER ONLY  4 MOVES", ""},
  };
  for (const Case& c : cases) {
    Harness h;
    Visit(h, InDen(c.den, c.keys));
    EXPECT_EQ(h.Text(20), c.result) << c.result;
    EXPECT_EQ(CountLine(h), c.countLine) << c.result;
    EXPECT_EQ(Shown(h, c.pit.first, c.pit.second), "O") << c.result;
    EXPECT_EQ(CountShown(h, 'T'), 0) << c.result;
    EXPECT_EQ(h.program.vars.daniel.danielWins, 0);
  }
}

TEST_F(DanielTest, SteppingOntoALionLeavesItThereAndCountsNoLionLess) {
  Visit(h, InDen(1, {"6"}));
  EXPECT_EQ(h.Text(20), kCaught);
  EXPECT_EQ(Shown(h, 3, 13), "@");
  EXPECT_EQ(Pieces(h)[2], Position(3, 13));
  EXPECT_EQ(CountShown(h, 'T'), 0);
  EXPECT_EQ(CountLine(h), "     THERE ARE 5 LIONS AFTER DANIEL");
  EXPECT_EQ(h.Text(21), "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?");
}

// A lion on Daniel's cell replaces his mark and is counted off, so the count
// line shows one lion fewer than the den.
TEST(DanielCaught, ByALionShowsItOnHisCellAndTheCaughtMessage) {
  struct Case {
    const char* what;
    int den;
    Keys keys;
    int lionsShown;
    std::string countLine;
  };
  const Case cases[] = {
      {"standing still beside lion 3", 1, {"5"}, 5, "     THERE ARE 4 LIONS AFTER DANIEL"},
      {"by the last lion", 3, {"1", "1", "4", "9", "3"}, 1, ""},
      {"the last other lion falls into a pit first", 3, {"1", "1", "6", "9"}, 1, ""},
      {"the last other lion fights after the catch", 4, {"1", "1", "7", "7"}, 1, ""},
  };
  for (const Case& c : cases) {
    Harness h;
    Visit(h, InDen(c.den, c.keys));
    const Position daniel = Pieces(h)[5];
    EXPECT_EQ(h.Text(20), kCaught) << c.what;
    EXPECT_EQ(Shown(h, daniel.first, daniel.second), "@") << c.what;
    EXPECT_EQ(CountShown(h, '@'), c.lionsShown) << c.what;
    EXPECT_EQ(CountShown(h, 'T'), 0) << c.what;
    EXPECT_EQ(CountLine(h), c.countLine) << c.what;
  }
}

TEST_F(DanielTest, ALionInDanielsRowOrColumnMovesOnlyAlongIt) {
  // Daniel steps from (7, 13) to (8, 12).
  Visit(h, InDen(4, {"1"}));
  const std::vector<Position> pieces = Pieces(h);
  EXPECT_EQ(pieces[5], Position(8, 12));
  EXPECT_EQ(pieces[4], Position(8, 3));   // lion 5 from (8, 2), in his row
  EXPECT_EQ(pieces[1], Position(5, 12));  // lion 2 from (4, 12), in his column
  EXPECT_EQ(pieces[0], Position(8, 15));  // lion 1 from (8, 16), into the pit there
  EXPECT_EQ(Shown(h, 8, 3), "@");
  EXPECT_EQ(Shown(h, 5, 12), "@");
  EXPECT_EQ(Shown(h, 8, 15), "O");
  EXPECT_EQ(Shown(h, 8, 12), "T");
  EXPECT_EQ(CountLine(h), "     THERE ARE 3 LIONS AFTER DANIEL");
  EXPECT_EQ(h.Text(20), "TELL DANIEL WHICH WAY TO MOVE");
}

TEST_F(DanielTest, TwoLionsInOneCellLeaveOne) {
  // Lion 1 falls into the pit at (3, 11); lion 3 steps onto lion 4 at (3, 9),
  // and lion 4's piece then carries the one left on to (3, 8).
  Visit(h, InDen(3, {"1", "1", "7", "4"}));
  EXPECT_EQ(CountLine(h), "     THERE IS ONLY 1 LION LEFT");
  EXPECT_EQ(CountShown(h, '@'), 1);
  EXPECT_EQ(Shown(h, 3, 8), "@");
  EXPECT_EQ(h.program.vars.daniel.lionsLeft, 1);
  EXPECT_EQ(h.Text(20), "TELL DANIEL WHICH WAY TO MOVE");
}

TEST_F(DanielTest, TheLastLionFallingIntoAPitWinsInTheSameTurn) {
  Visit(h, InDen(3, {"3", "6", "9", "1", "5", "9"}));
  EXPECT_EQ(h.Text(20), "YOU HAVE BEEN ABLE TO KEEP THE LIONS AWAY FROM DANIEL IN ONLY  6  MOVES.");
  EXPECT_EQ(CountLine(h), "");
  EXPECT_EQ(CountShown(h, '@'), 0);
  EXPECT_EQ(CountShown(h, 'T'), 1);
  EXPECT_EQ(h.Text(21), "SO FAR YOU HAVE WON  1  GAME AND YOU HAVE LOST  2  WANT TO PLAY AGAIN?");
}

TEST_F(DanielTest, EachMoveIsShownBesideTheDenDrawnAgainBeforeThePromptOrTheResult) {
  // Two dens given up, then a won one whose fifth key is "5": the first turn
  // of a game and a turn after "0" have no message to hold.
  struct Held {
    std::string message;
    bool denAsItStands;
    float loopCounter;
  };
  std::vector<Held> held;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Sleep || e.units != 400) return;
    bool denAsItStands = true;
    for (int row = 1; row <= 10; ++row) {
      for (int column = 1; column <= 20; ++column) {
        const float cell = h.program.vars.grid[column][row];
        denAsItStands = denAsItStands && Shown(h, row, column)[0] == " O@T"[static_cast<int>(cell)];
      }
    }
    held.push_back({h.Text(20), denAsItStands, h.program.vars.shell.loopCounter});
  };
  Visit(h, InDen(3, {"3", "6", "9", "1", "5", "9"}));
  const std::string moving = "DANIEL IS MOVING BUT SO ARE THE LIONS";
  const std::string standing = "DANIEL IS NOT MOVING BUT THE LIONS ARE";
  std::vector<std::string> messages;
  for (const Held& one : held) {
    messages.push_back(one.message);
    EXPECT_TRUE(one.denAsItStands) << one.message;
    EXPECT_EQ(one.loopCounter, 401);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{moving, moving, moving, moving, standing, moving}));
  // The last one is held before the result covers it.
  EXPECT_EQ(h.Text(20), "YOU HAVE BEEN ABLE TO KEEP THE LIONS AWAY FROM DANIEL IN ONLY  6  MOVES.");
}

// The farewell is seen during its pause; then every variable is reset and
// the title screen comes back, never the play-again question.
TEST(DanielFarewell, ShowsTheGamesWonThenResetsAndReturnsToTheTitleScreen) {
  struct Case {
    const char* what;
    Keys keys;
    std::vector<std::pair<int, std::string>> rows;
  };
  const Case cases[] = {
      {"N at the first question",
       {"N"},
       {{2, InsideBorder(27, "DANIEL IN THE LION'S DEN")},
        {15, "READY TO BEGIN GAME?"},
        {16, ""},
        {17, "TRY AGAIN SOMETIME THIS TIME YOU WON  0  GAMES"},
        {18, "NEXT TIME YOU MAY WIN  1 , OR MORE!!!!!"},
        {19, ""}}},
      // After a tally the last line scrolls the screen: the top den row is gone.
      {"N after a lost game",
       {"Y", "0", "N"},
       {{0, ""},
        {1, "O               O @ O   O             O             DANIEL    =T"},
        {2, ""},
        {19, "SORRY TO SEE YOU QUIT AFTER ONLY  1 MOVE"},
        {20, "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?"},
        {21, "TRY AGAIN SOMETIME THIS TIME YOU WON  0  GAMES"},
        {22, "NEXT TIME YOU MAY WIN  1 , OR MORE!!!!!"},
        {23, ""}}},
      {"N after a won game",
       InDen(3, {"3", "6", "9", "1", "5", "9", "N"}),
       {{19, "YOU HAVE BEEN ABLE TO KEEP THE LIONS AWAY FROM DANIEL IN ONLY  6  MOVES."},
        {20, "SO FAR YOU HAVE WON  1  GAME AND YOU HAVE LOST  2  WANT TO PLAY AGAIN?"},
        {21, "TRY AGAIN SOMETIME THIS TIME YOU WON  1  GAME"},
        {22, "NEXT TIME YOU MAY WIN  2 , OR MORE!!!!!"}}},
  };
  for (const Case& c : cases) {
    Harness h;
    std::vector<std::string> duringPause;
    bool askedToPlayAgain = false;
    h.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (screen.Row(23).find("PLAY AGAIN") != std::string::npos) askedToPlayAgain = true;
      if (e.kind == Event::Kind::Sleep && e.units == 2500) {
        for (int row = 1; row <= 25; ++row) duringPause.push_back(screen.Row(row));
      }
    };
    // Daniel starts at 600 and takes no time but the farewell's pause and
    // the pause after each move; the clock ends in the menu's first pass
    // after them.
    const auto moves = std::count_if(c.keys.begin(), c.keys.end(), [](const Key& k) {
      return k.size() == 1 && k[0] >= '1' && k[0] <= '9';
    });
    h.platform.EndAt(600 + 400.0 * static_cast<double>(moves) + 2500 + 500);
    Visit(h, c.keys);
    ASSERT_EQ(duringPause.size(), 25u) << c.what;
    for (const auto& [row, text] : c.rows) {
      std::string shown = duringPause[row];
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown, text) << c.what << ", row " << row;
    }
    EXPECT_FALSE(askedToPlayAgain) << c.what;
    EXPECT_EQ(h.Text(3), InsideBorder(28, "KALVENTORIUMSPLENDAX")) << c.what;
    const DanielVars& d = h.program.vars.daniel;
    EXPECT_EQ(d.denGames, 0) << c.what;
    EXPECT_EQ(d.danielWins, 0) << c.what;
    EXPECT_EQ(d.lionsLeft, 0) << c.what;
    EXPECT_EQ(h.program.vars.grid, Grid{}) << c.what;
  }
}

TEST_F(DanielTest, ANewVisitStartsANewTallyAndReseedsWithNineAgain) {
  std::vector<std::uint32_t> statesAtFirstQuestion;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind == Event::Kind::Wait && screen.Row(16).starts_with("READY TO BEGIN GAME?")) {
      statesAtFirstQuestion.push_back(h.random.State());
    }
  };
  Visit(h, {"Y", "0", "N", "6", "Y", "0"});
  ASSERT_EQ(statesAtFirstQuestion.size(), 2u);
  EXPECT_EQ(statesAtFirstQuestion[0] >> 8, 0x4022u);
  EXPECT_EQ(statesAtFirstQuestion[1] >> 8, 0x4022u);
  EXPECT_EQ(h.Text(21), "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?");
}

// Exodus leaves its last battle roll in the storage Daniel reseeds with.
// Each attempt multiplies it by a draw, so it shrinks to 0; until then the
// reseeds are other than the game's number. Roll 1 becomes 0 before the
// first reseed and changes nothing.
TEST(DanielAfterExodus, ABattleRollLeftBehindChangesTheFirstDen) {
  struct Case {
    float roll;
    std::vector<Position> lionsAndDaniel;
    int attempts;
  };
  const std::vector<Position> listed(kFirstDen.begin(), kFirstDen.begin() + 6);
  const Case cases[] = {
      {1, listed, 21},
      // The first attempt reseeds with 2: lion 1 lands elsewhere, and lion 2
      // takes the column of the second attempt of an unbiased den.
      {3, {{2, 14}, {2, 10}, {3, 13}, {5, 4}, {8, 7}, {3, 12}}, 21},
      {4, {{2, 14}, {2, 10}, {3, 13}, {5, 4}, {8, 7}, {3, 12}}, 21},
      // The first attempt reseeds with 3.
      {5, {{2, 17}, {4, 15}, {7, 13}, {5, 4}, {8, 7}, {3, 12}}, 22},
  };
  for (const Case& c : cases) {
    Harness h;
    h.program.vars.shared.battleRoll = c.roll;
    Visit(h, {"Y"});
    const std::vector<Position> pieces = Pieces(h);
    EXPECT_EQ(std::vector<Position>(pieces.begin(), pieces.begin() + 6), c.lionsAndDaniel)
        << "roll " << c.roll;
    if (c.roll < 5) {
      EXPECT_EQ(std::vector<Position>(pieces.begin() + 6, pieces.end()),
                std::vector<Position>(kFirstDen.begin() + 6, kFirstDen.end()))
          << "roll " << c.roll;
    }
    EXPECT_EQ(LowByte(h), LowByteAfterDraws(3 * c.attempts)) << "roll " << c.roll;
    EXPECT_EQ(h.program.vars.shared.battleRoll, 0) << "roll " << c.roll;
  }
}

}  // namespace
}  // namespace kal
