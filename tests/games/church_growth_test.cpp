// The church growth game played on the virtual clock, mostly from program
// start, where the menu's reseed fixes the church the player meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using test::ScriptedPlatform;
using Event = ScriptedPlatform::Event;

std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.Row(row + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

constexpr std::string_view kPrompt = "GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS          ?";

class ChurchGrowthTest : public ::testing::Test {
 protected:
  // Rows 20 to 22 and the bells rung so far, at every pause of 2500 units:
  // before the new members of each wrong guess, and the game's last screen
  // at the start of the play-again question.
  struct Answer {
    std::string growth, prompt, answer;
    int bells;
  };

  void SetUp() override {
    h.platform.EndAt(100000);
    h.platform.onEvent = [this](const Screen& screen, const Event& e) {
      if (e.kind == Event::Kind::Sleep && e.units == 2500) {
        answers.push_back(
            {Trimmed(screen, 20), Trimmed(screen, 21), Trimmed(screen, 22), h.platform.Bells()});
      }
      // The "? " of a new guess stands at row 21, column 56.
      if (e.kind == Event::Kind::Wait && screen.CursorRow() == 22 && screen.CursorColumn() == 59) {
        guesses.push_back(v);
        if (onGuess) onGuess();
      }
    };
  }

  // Chooses game 8 at the menu and types `keys` ahead.
  Harness::Result PlayFromStart(const std::string& keys) {
    h.platform.TypeText("8" + keys);
    return h.Run(AllGames());
  }

  // The outline, with the doorway open on rows 9 to 11.
  void ExpectChurchOutline() {
    EXPECT_EQ(h.Row(1), " " + std::string(78, '*') + " ");
    EXPECT_EQ(h.Row(19), " " + std::string(78, '*') + " ");
    for (int row = 1; row <= 19; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(h.Row(row).substr(77, 2), "**");
      EXPECT_EQ(h.Row(row).substr(1, 2), row >= 9 && row <= 11 ? "  " : "**");
    }
    EXPECT_EQ(h.Row(7).substr(72, 7), "*******");
    EXPECT_EQ(h.Row(13).substr(72, 7), "*******");
    for (int row = 8; row <= 12; ++row) EXPECT_EQ(h.Row(row).substr(72, 2), "**") << row;
  }

  // Every mark stands in an even column from 4 to 62, outside the doorway
  // rows; returns how many the screen shows.
  int CountMarks() {
    int marks = 0;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        if (h.Row(row)[column] != '^') continue;
        ++marks;
        EXPECT_TRUE(row >= 2 && row <= 18 && (row < 9 || row > 11)) << row << "," << column;
        EXPECT_TRUE(column >= 4 && column <= 62 && column % 2 == 0) << row << "," << column;
      }
    }
    return marks;
  }

  Harness h;
  ChurchGrowthVars& v = h.program.vars.churchGrowth;
  std::vector<Answer> answers;
  std::vector<ChurchGrowthVars> guesses;  // the variables at every new guess
  std::function<void()> onGuess;
};

TEST_F(ChurchGrowthTest, FromProgramStartTheChurchAndItsFirstMarksAreFixed) {
  struct Case {
    const char* level;
    float membership;
  };
  for (const Case& c : {Case{"1", 82}, Case{"25", 106}}) {
    SCOPED_TRACE(c.level);
    Harness fresh;
    fresh.platform.TypeText(std::string("8") + c.level + "\r");
    fresh.Run(AllGames());
    EXPECT_EQ(fresh.program.vars.churchGrowth.membership, c.membership);
    EXPECT_EQ(fresh.program.vars.churchGrowth.growthLevel, std::stof(c.level));
    EXPECT_EQ(fresh.Row(13)[40], '^');
    EXPECT_EQ(fresh.Row(3)[52], '^');
    EXPECT_EQ(fresh.Row(17)[18], '^');
  }
}

TEST_F(ChurchGrowthTest, TitleInstructionsAndTheStartingChurch) {
  int bellsAtTitle = -1;
  std::vector<std::string> title;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind == Event::Kind::Wait && title.empty()) {
      for (int row : {3, 7, 8, 9}) title.push_back(Trimmed(screen, row));
      bellsAtTitle = h.platform.Bells();
    }
  };
  PlayFromStart("1\r");
  ASSERT_EQ(title.size(), 4u);
  EXPECT_EQ(title[0], " **" + std::string(24, ' ') + "THE CHURCH GROWTH GAME" + std::string(28, ' ') + "**");
  EXPECT_EQ(title[1], " TRY TO GUESS THE NUMBER OF MEMBERS IN THIS GROWING CHURCH. REMEMBER, EACH TIME");
  EXPECT_EQ(title[2], " YOU MAKE A GUESS, THE CHURCH WILL ADD NEW MEMBERS. INPUT 1 TO 25. 1 MEANS THAT");
  EXPECT_EQ(title[3], " THE CHURCH WILL GROW SLOWLY AND GUESSING IS EASY, 25 IS HARDEST");
  EXPECT_EQ(bellsAtTitle, 0);

  // The title is gone, the outline stands, and the starting members came
  // without bells.
  EXPECT_EQ(h.Text(3).find("CHURCH GROWTH"), std::string::npos);
  ExpectChurchOutline();
  const int marks = CountMarks();
  EXPECT_GT(marks, 0);
  EXPECT_LE(marks, 82);
  EXPECT_EQ(h.platform.Bells(), 0);
  EXPECT_EQ(h.Text(20), "");
  EXPECT_EQ(h.Text(21), kPrompt);
  EXPECT_EQ(h.Text(22), "");
}

TEST_F(ChurchGrowthTest, DifficultyOutsideOneToTwentyFiveIsAskedAgainInPlace) {
  std::vector<std::string> questions;  // row 14 whenever a new answer begins
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind == Event::Kind::Wait && screen.CursorRow() == 15 && screen.CursorColumn() == 3) {
      questions.push_back(Trimmed(screen, 14));
    }
  };
  PlayFromStart("0\r26\r25\r");
  // The ten blanks take the refused answer away before the next "? ".
  EXPECT_EQ(questions, (std::vector<std::string>{"?", "?", "?"}));
  EXPECT_EQ(v.growthLevel, 25);
  EXPECT_EQ(v.membership, 106);
}

TEST_F(ChurchGrowthTest, WrongGuessesAreAnsweredAndTheChurchGrowsWithABellPerMember) {
  // Difficulty 1 grows by exactly 2: 82, then 84 after FEW, 86 after MANY.
  PlayFromStart("1\r81\r200\r86\r");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].growth, "THE CHURCH IS PRESENTLY ADDING NEW MEMBERS");
  EXPECT_EQ(answers[0].prompt, std::string(kPrompt) + " 81");
  EXPECT_EQ(answers[0].answer, "YOUR GUESS OF 81 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER");
  EXPECT_EQ(answers[1].answer, "YOUR GUESS OF 200 MEMBERS WAS TOO MANY. PERHAPS A LOWER NUMBER?");
  EXPECT_EQ(answers[2].answer, " 86 IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN 3 TRIES.");
  // The pause comes before the new members; each rings once, and the
  // correct guess once more.
  EXPECT_EQ(answers[0].bells, 0);
  EXPECT_EQ(answers[1].bells, 2);
  EXPECT_EQ(answers[2].bells, 5);

  ASSERT_EQ(guesses.size(), 3u);
  EXPECT_EQ(guesses[1].membership, 84);
  EXPECT_EQ(guesses[2].membership, 86);
  EXPECT_EQ(v.churchTries, 3);
  ExpectChurchOutline();
  EXPECT_LE(CountMarks(), 86);
}

TEST_F(ChurchGrowthTest, GrowthAfterAWrongGuessFollowsTheLevel) {
  struct Case {
    const char* level;
    float start;  // 81 + the level from program start
    int most;     // the largest growth: the level's integer part above 1, plus 2
  };
  for (const Case& c : {Case{"1", 82, 2}, Case{"25", 106, 26}, Case{"2.5", 83.5f, 4}}) {
    SCOPED_TRACE(c.level);
    Harness fresh;
    std::vector<ChurchGrowthVars> seen;
    std::vector<int> bells;
    fresh.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (e.kind == Event::Kind::Wait && screen.CursorRow() == 22 && screen.CursorColumn() == 59) {
        seen.push_back(fresh.program.vars.churchGrowth);
        bells.push_back(fresh.platform.Bells());
      }
    };
    fresh.platform.TypeText(std::string("8") + c.level + "\r0\r0\r0\r0\r0\r");
    fresh.Run(AllGames());
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].membership, c.start);
    for (std::size_t i = 1; i < seen.size(); ++i) {
      const float growth = seen[i].newMembers;
      EXPECT_EQ(growth, std::floor(growth));
      EXPECT_GE(growth, 2);
      EXPECT_LE(growth, c.most);
      EXPECT_EQ(seen[i].membership, seen[i - 1].membership + growth);
      EXPECT_EQ(bells[i] - bells[i - 1], growth) << "one bell per new member";
    }
  }
}

TEST_F(ChurchGrowthTest, AWrongGuessDrawsTheGrowthBeforeTheNewMarks) {
  // The draws modelled from program start at 25: the starting membership,
  // a column and one or more rows for every mark, then after the wrong
  // guess the growth and the marks of the new members.
  RandomSource model;
  model.SetState(test::kMenuState);
  const auto drawMarks = [&](int count) {
    std::vector<std::pair<int, int>> marks;
    for (int i = 0; i < count; ++i) {
      const int column = DrawInRange(model.Next(), 30, 0) * 2 + 4;
      int row = DrawInRange(model.Next(), 17, 2);
      while (row >= 9 && row <= 11) row = DrawInRange(model.Next(), 17, 2);
      marks.emplace_back(row, column);
    }
    return marks;
  };
  const int start = DrawInRange(model.Next(), 50, 50) + 25;
  drawMarks(start);
  const int growth = DrawInRange(model.Next(), 25, 2);
  const auto newMarks = drawMarks(growth);

  std::vector<std::uint32_t> states;
  onGuess = [&] { states.push_back(h.random.State()); };
  PlayFromStart("25\r0\r");
  ASSERT_EQ(guesses.size(), 2u);
  EXPECT_EQ(guesses[0].membership, start);
  EXPECT_EQ(guesses[1].newMembers, growth);
  EXPECT_EQ(guesses[1].membership, start + growth);
  EXPECT_EQ(states[1], model.State());
  for (const auto& [row, column] : newMarks) EXPECT_EQ(h.Row(row)[column], '^') << row << "," << column;
}

TEST_F(ChurchGrowthTest, FractionalDifficultyNeedsAGuessWithTheSameFraction) {
  // From program start at 2.5 the church starts with 83.5 members.
  onGuess = [&] {
    if (guesses.size() == 2) h.platform.TypeText(std::to_string(static_cast<int>(v.membership)) + ".5\r");
  };
  PlayFromStart("2.5\r83\r");
  ASSERT_EQ(guesses.size(), 2u);
  EXPECT_EQ(guesses[0].membership, 83.5f);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].answer, "YOUR GUESS OF 83 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER");
  const std::string expected = " " + std::to_string(static_cast<int>(v.membership)) +
                               ".5 IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN 2 TRIES.";
  EXPECT_EQ(answers[1].answer, expected);
}

TEST_F(ChurchGrowthTest, ZeroAndNegativeGuessesAreTooFew) {
  PlayFromStart("1\r0\r-5\r");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].answer, "YOUR GUESS OF 0 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER");
  EXPECT_EQ(answers[1].answer, "YOUR GUESS OF-5 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER");
}

TEST_F(ChurchGrowthTest, EachReplayIsOneStepFasterWithoutLimit) {
  // A player who always knows the membership, and replays three times.
  onGuess = [&] {
    if (guesses.size() <= 3) {
      h.platform.TypeText(std::to_string(static_cast<int>(v.membership)) + "\rY");
    }
  };
  PlayFromStart("25\r");
  ASSERT_EQ(guesses.size(), 4u);
  EXPECT_EQ(guesses[0].membership, 106);
  for (std::size_t game = 0; game < guesses.size(); ++game) {
    SCOPED_TRACE(game);
    EXPECT_EQ(guesses[game].growthLevel, 25 + game);
    EXPECT_EQ(guesses[game].churchTries, 0);
    EXPECT_GE(guesses[game].membership, 50 + guesses[game].growthLevel);
    EXPECT_LE(guesses[game].membership, 99 + guesses[game].growthLevel);
  }
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].answer, " 106 IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN 1 TRIES.");
  for (const Answer& a : answers) EXPECT_NE(a.answer.find("IN 1 TRIES."), std::string::npos) << a.answer;
  // A replay starts from a cleared screen, without the title.
  EXPECT_EQ(h.Text(3).find("CHURCH GROWTH"), std::string::npos);
  ExpectChurchOutline();
}

}  // namespace
}  // namespace kal
