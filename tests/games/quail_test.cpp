#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using test::kMenuState;
using Event = test::ScriptedPlatform::Event;

// The field as the hiding passes leave it from a given state of the random
// source: three coveys a pass, letter corner drawn before number corner,
// until at least fifty quail hide.
struct Field {
  std::array<std::array<bool, 11>, 27> quail{};  // [letter 1..26][number 1..10]
  int count = 0;
  int passes = 0;
  std::uint32_t endState = 0;
};
Field ExpectedField(std::uint32_t state) {
  RandomSource random;
  random.SetState(state);
  Field field;
  while (field.count < 50) {
    for (int covey = 0; covey < 3; ++covey) {
      const int letter = DrawInRange(random.Next(), 25, 1);
      const int number = DrawInRange(random.Next(), 9, 1);
      for (int dl = 0; dl < 2; ++dl)
        for (int dn = 0; dn < 2; ++dn) field.quail[letter + dl][number + dn] = true;
    }
    field.count = 0;
    for (int l = 1; l <= 26; ++l)
      for (int n = 1; n <= 10; ++n) field.count += field.quail[l][n] ? 1 : 0;
    ++field.passes;
  }
  field.endState = random.State();
  return field;
}

// The two keys that name a spot: its letter and its digit ("0" for 10).
std::string Spot(int letter, int number) {
  return std::string(1, static_cast<char>('A' + letter - 1)) +
         static_cast<char>(number == 10 ? '0' : '0' + number);
}

// Screen place of a spot (0-based row and column).
int SpotRow(int number) { return 2 * number; }
int SpotColumn(int letter) { return 2 * letter + 11; }

const std::string kReady = std::string(23, ' ') + "ARE YOU READY TO BEGIN GAME?";
const std::string kLetters = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z";

std::string Grass() {
  std::string grass;
  for (int i = 0; i < 26; ++i) grass += "/ ";
  return grass;
}

bool GridIsZero(const Grid& grid) {
  for (const auto& column : grid)
    for (float cell : column)
      if (cell != 0) return false;
  return true;
}

TEST(QuailTest, FirstEntryShowsInstructionsAndHidesAtLeastFiftyQuail) {
  Harness h;
  const Field field = ExpectedField(kMenuState);
  // A spot marked as searched, where no covey lands, is grass again after
  // the count.
  int searchedLetter = 26;
  while (field.quail[searchedLetter][10]) --searchedLetter;
  h.program.vars.grid[searchedLetter][10] = 2;
  h.platform.TypeAt(0, "3");
  h.Run(AllGames());  // ends in the wait for "Y"
  EXPECT_EQ(h.Text(3), " **                              THE QUAIL GAME                              **");
  EXPECT_EQ(h.Text(7), " GOD HAS SENT QUAIL TO ISRAEL. THEY ARE HIDING IN THE GRASS. TRY TO GUESS THEIR");
  EXPECT_EQ(h.Text(8), " LOCATION IN THE GRASS BY INPUTING A LETTER AND A NUMBER FOR THE HORIZONTAL AND");
  EXPECT_EQ(h.Text(9), "");
  EXPECT_EQ(h.Text(10), " UERTICAL POSITION OF THE LOCATION WHERE YOU WANT TO GUESS. HINT: THEY ARE IN");
  EXPECT_EQ(h.Text(11), " COVEYS OF AT LEAST FOUR. IF YOU FIND ONE, YOU ARE NEAR AT LEAST THREE MORE.");
  // The ready question covers the hiding message entirely.
  EXPECT_EQ(h.Text(20), kReady);

  // This field has coveys that share cells, so they must be counted once.
  ASSERT_LT(field.count, 4 * 3 * field.passes);
  EXPECT_GE(field.passes, 5);
  const QuailVars& q = h.program.vars.quail;
  EXPECT_EQ(q.hiddenQuail, field.count);
  EXPECT_GE(q.hiddenQuail, 50);
  EXPECT_LE(q.hiddenQuail, 61);
  EXPECT_EQ(q.tries, 0);
  for (int l = 0; l <= 26; ++l)
    for (int n = 0; n <= 80; ++n)
      EXPECT_EQ(h.program.vars.grid[l][n], (n <= 10 && field.quail[l][n]) ? 1.0f : 0.0f) << l << "," << n;
  // The hiding makes the game's only draws.
  EXPECT_EQ(h.random.State(), field.endState);
}

TEST(QuailTest, TheHidingMessageIsShownWhileTheQuailHide) {
  Harness h;
  const Field field = ExpectedField(kMenuState);
  std::vector<std::string> held;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Sleep || e.units != 1000) return;
    held.push_back(h.Text(20));
    EXPECT_EQ(h.program.vars.quail.hiddenQuail, field.count);
    EXPECT_EQ(h.program.vars.shell.loopCounter, 1001);
  };
  h.platform.TypeAt(0, "3");
  h.Run(AllGames());  // ends in the wait for "Y"
  EXPECT_EQ(held, std::vector<std::string>{"COMPUTER IS HIDING THE QUAIL"});
  EXPECT_EQ(h.Text(20), kReady);
  EXPECT_EQ(h.random.State(), field.endState);
}

// Guesses on the field from program start, whose quail the test knows.
class QuailGuessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = ExpectedField(kMenuState);
    for (int n = 1; n <= 10 && quailSpot.first == 0; ++n)
      for (int l = 1; l <= 26; ++l)
        if (field.quail[l][n]) {
          quailSpot = {l, n};
          break;
        }
    // An empty spot on the tenth row, named by the key "0".
    for (int l = 26; l >= 1; --l)
      if (!field.quail[l][10]) {
        emptySpot = {l, 10};
        break;
      }
    ASSERT_NE(quailSpot.first, 0);
    ASSERT_NE(emptySpot.first, 0);
    h.platform.TypeAt(0, "3");
    // Only "Y" (in either case) starts the game.
    h.platform.TypeText("n1");
    h.platform.Type(ExtendedKey(scan::kF1));
    h.platform.TypeText("y");
  }

  // The status line at every key wait once the field is shown.
  void WatchStatusLine() {
    h.platform.onEvent = [this](const Screen& screen, const Event& e) {
      if (screen.Row(1).find(kLetters) == std::string::npos) return;
      std::string line = screen.Row(23);
      line.erase(line.find_last_not_of(' ') + 1);
      if (e.kind == Event::Kind::Wait) waits.push_back(line);
      if (e.kind == Event::Kind::Bell) bells.push_back(line);
      if (e.kind == Event::Kind::Sleep && e.units == 2000) repeats.push_back(line);
    };
  }

  Harness h;
  Field field;
  std::pair<int, int> quailSpot{0, 0};
  std::pair<int, int> emptySpot{0, 0};
  std::vector<std::string> waits, bells, repeats;
};

TEST_F(QuailGuessTest, FieldIsDrawnWithLettersGrassAndLabels) {
  h.Run(AllGames());  // ends at the first letter prompt
  EXPECT_EQ(h.Text(0), std::string(13, ' ') + kLetters);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(h.Text(2 * n), std::string(13, ' ') + Grass() + (n == 10 ? " 0" : " " + std::to_string(n)));
    EXPECT_EQ(h.Text(2 * n - 1), "");
  }
  const int count = field.count;
  EXPECT_EQ(h.Text(22), "FIND " + std::to_string(count) + " HIDING QUAIL HORIZONAL? (A-Z)");
}

TEST_F(QuailGuessTest, FindMissAndRepeatedGuesses) {
  const auto [ql, qn] = quailSpot;
  const auto [el, en] = emptySpot;
  const std::string found = Spot(ql, qn);
  const std::string empty = Spot(el, en);
  // The find: keys other than a letter, then other than a digit, are passed
  // over; the letter is typed in lower case.
  h.platform.TypeText("1!");
  h.platform.Type(ExtendedKey(scan::kLeft));
  h.platform.Type(std::string(1, static_cast<char>(std::tolower(found[0]))));
  h.platform.TypeText("x");
  h.platform.Type(ExtendedKey(scan::kUp));
  h.platform.Type(found.substr(1));
  h.platform.TypeText(empty + found + empty);
  WatchStatusLine();
  h.Run(AllGames());  // ends at the fifth letter prompt

  const std::string n = std::to_string(field.count);
  const std::string n1 = std::to_string(field.count - 1);
  const std::string letterPrompt = " HIDING QUAIL HORIZONAL? (A-Z)";
  auto digitPrompt = [&](const std::string& before, char letter) {
    return "FIND " + before + letterPrompt + " " + letter + " VERTICAL? (1-0)";
  };
  const std::vector<std::string> expectedWaits = {
      // the find: four keys at the letter prompt, three at the digit prompt
      "FIND " + n + letterPrompt,
      "FIND " + n + letterPrompt,
      "FIND " + n + letterPrompt,
      "FIND " + n + letterPrompt,
      digitPrompt(n, found[0]),
      digitPrompt(n, found[0]),
      digitPrompt(n, found[0]),
      // the miss, then the two repeats
      "FIND " + n1 + letterPrompt,
      digitPrompt(n1, empty[0]),
      "FIND " + n1 + letterPrompt,
      digitPrompt(n1, found[0]),
      "FIND " + n1 + letterPrompt,
      digitPrompt(n1, empty[0]),
      "FIND " + n1 + letterPrompt,
  };
  EXPECT_EQ(waits, expectedWaits);
  EXPECT_EQ(bells, std::vector<std::string>{digitPrompt(n, found[0]) + " " + found[1]});
  EXPECT_EQ(h.platform.Bells(), 1);
  EXPECT_EQ(repeats, std::vector<std::string>(2, "YOU LOOKED THERE ALREADY"));

  EXPECT_EQ(h.Row(SpotRow(qn))[SpotColumn(ql)], 'V');
  EXPECT_EQ(h.Row(SpotRow(en))[SpotColumn(el)], ' ');
  // The tenth row keeps its label "0" beside the erased mark.
  EXPECT_EQ(h.Row(20).substr(65, 3), " 0 ");
  const QuailVars& q = h.program.vars.quail;
  EXPECT_EQ(q.tries, 4);
  EXPECT_EQ(q.hiddenQuail, field.count - 1);
  EXPECT_EQ(h.program.vars.grid[ql][qn], 2);
  EXPECT_EQ(h.program.vars.grid[el][en], 2);
}

TEST_F(QuailGuessTest, LastFindEndsTheGameAndLeavesEverythingZero) {
  // One miss, then every quail spot.
  h.platform.TypeText(Spot(emptySpot.first, emptySpot.second));
  for (int l = 1; l <= 26; ++l)
    for (int n = 1; n <= 10; ++n)
      if (field.quail[l][n]) h.platform.TypeText(Spot(l, n));
  h.platform.TypeText("Y");  // at the play-again question
  std::string resultLine;
  bool checkedAtQuestion = false;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind != Event::Kind::Sleep || e.units != 2500) return;
    resultLine = screen.Row(23);
    const ProgramState& vars = h.program.vars;
    EXPECT_TRUE(GridIsZero(vars.grid));
    EXPECT_EQ(vars.shell.menuKey, "3");
    EXPECT_EQ(vars.quail.hiddenQuail, 0);
    EXPECT_EQ(vars.quail.tries, 0);
    EXPECT_EQ(vars.quail.letterKey, "");
    checkedAtQuestion = true;
  };
  h.Run(AllGames());  // ends in the replay's wait for "Y"

  EXPECT_TRUE(checkedAtQuestion);
  resultLine.erase(resultLine.find_last_not_of(' ') + 1);
  EXPECT_EQ(resultLine,
            "FIND 0 HIDING QUAIL YOU FOUND THEM ALL IN " + std::to_string(field.count + 1) + " TRIES");
  EXPECT_EQ(h.platform.Bells(), field.count);

  // The replay hides anew on a cleared screen, continuing the draws.
  for (int r = 0; r < 25; ++r) EXPECT_EQ(h.Text(r), r == 20 ? kReady : "") << "row " << r;
  const Field next = ExpectedField(field.endState);
  EXPECT_EQ(h.program.vars.quail.hiddenQuail, next.count);
  for (int l = 1; l <= 26; ++l)
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(h.program.vars.grid[l][n], next.quail[l][n] ? 1 : 0);
}

}  // namespace
}  // namespace kal
