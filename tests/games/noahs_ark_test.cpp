// Noah's ark on the virtual clock: the guesses with their refusals, the race
// as drawn, the four result lines and the play-again question.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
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

// The game is entered when the menu's first pass ends.
constexpr double kGameStart = 600;
constexpr double kRaceStepUnits = 10;

// The race from a state of the random source, drawn as the player watches it:
// one still-racing elephant a step, finished ones drawn over again.
struct Race {
  std::array<int, 11> column{};
  std::vector<int> arrivals;  // in the order they reached the ark
  int steps = 0;
  int redraws = 0;
  int firstCheerStep = 0;  // the step in which an elephant first reached column 9
  std::uint32_t endState = 0;
};
Race ExpectedRace(std::uint32_t state) {
  RandomSource random;
  random.SetState(state);
  Race race;
  while (race.arrivals.size() < 2) {
    int elephant = DrawInRange(random.Next(), 10, 1);
    while (race.column[elephant] == 71) {
      ++race.redraws;
      elephant = DrawInRange(random.Next(), 10, 1);
    }
    ++race.steps;
    if (++race.column[elephant] == 71) race.arrivals.push_back(elephant);
    if (race.column[elephant] == 9 && race.firstCheerStep == 0) race.firstCheerStep = race.steps;
  }
  race.endState = random.State();
  return race;
}

// An 80-column row with `text` from column 0 and the ark's bar in column 78.
std::string WithArk(const std::string& text) {
  std::string row = text + std::string(80 - text.size(), ' ');
  row[78] = '|';
  return row;
}

// The row of an elephant whose picture stands at `column`: a trail of dots
// from the number to the picture, the ark's bar unless the picture covers it.
std::string ElephantRow(int elephant, int column) {
  std::string row(80, ' ');
  row.replace(0, column + 4, std::string(column + 4, '.'));
  row.replace(column + 4, 4, "/xx?");
  if (column + 7 < 78) row[78] = '|';
  const std::string number = " " + std::to_string(elephant) + " ";
  row.replace(0, number.size(), number);
  return row;
}

bool RaceIsZero(const NoahsArkVars& n) {
  for (float column : n.elephantColumn) {
    if (column != 0) return false;
  }
  return n.secondGuess == 0 && n.elephant == 0 && n.finishedCount == 0 && n.guessedFinisher == 0 &&
         n.earlierGuessedFinisher == 0;
}

// A program run from its start with "1" typed at the menu and the player's
// keys typed ahead, watched at every race step and at the play-again
// question's first pause, where the finished race and its result stand.
struct ArkRun {
  struct Result {
    Screen screen;
    NoahsArkVars race;
    ShellState shell;
    std::uint32_t randomState;
  };

  Harness::Result PlayFromMenu(const std::string& typed) {
    h.platform.onEvent = [this](const Screen& screen, const Event& e) {
      if (e.kind != Event::Kind::Sleep) return;
      if (e.units == kRaceStepUnits) {
        if (!firstStep) firstStep = screen;
        statusRows.push_back(screen.Row(23));
        loopCounters.push_back(h.program.vars.shell.loopCounter);
      }
      if (e.units == 2500) {
        results.push_back({screen, h.program.vars.noahsArk, h.program.vars.shell, h.random.State()});
        // The question would blink for ever; leave it time to take the keys
        // typed for it.
        h.platform.EndAt(e.at + 100000);
      }
    };
    h.platform.TypeAt(0, "1");
    h.platform.TypeText(typed);
    return h.Run(AllGames());
  }

  Harness h;
  std::optional<Screen> firstStep;
  std::vector<std::string> statusRows;  // row 22 after each race step
  std::vector<float> loopCounters;
  std::vector<Result> results;
};

// A row of the star border's inside with `text` from `column`.
std::string BorderRow(const std::string& text, int column) {
  std::string row(80, ' ');
  row.replace(1, 2, "**");
  row.replace(77, 2, "**");
  row.replace(column, text.size(), text);
  return row;
}

const char* const kInstructions[] = {
    "  TEN ELEPHANTS ARE TRYING TO GET TO THE ARK. TRY TO GUESS WHICH TWO ELEPHANTS",
    "  WILL MAKE IT. ENTER YOUR FIRST GUESS (1 - 10).",
};

TEST(NoahsArk, TitleAndInstructionsUnderTheBorderThenTheFirstQuestion) {
  ArkRun run;
  run.PlayFromMenu("");
  EXPECT_EQ(run.h.Text(1), " " + std::string(78, '*'));
  EXPECT_EQ(run.h.Row(3), BorderRow("NOAH'S ARK", 33));
  EXPECT_EQ(run.h.Text(5), " " + std::string(78, '*'));
  // The 128 characters wrap at the screen edge, keeping two spaces on each side.
  EXPECT_EQ(run.h.Row(6).substr(78), "  ");
  EXPECT_EQ(run.h.Text(6), kInstructions[0]);
  EXPECT_EQ(run.h.Text(7), kInstructions[1]);
  for (int row : {8, 9, 10, 12, 13}) EXPECT_EQ(run.h.Text(row), "") << "row " << row;
  EXPECT_EQ(run.h.Text(11), "  ?");
  EXPECT_EQ(run.h.console.screen().CursorRow(), 12);
  EXPECT_EQ(run.h.console.screen().CursorColumn(), 5);
  EXPECT_EQ(run.h.platform.Now(), kGameStart);
}

TEST(NoahsArk, SecondQuestionNamesTheFirstGuess) {
  ArkRun run;
  run.PlayFromMenu("3\r");
  EXPECT_EQ(run.h.Text(11), "  ? 3");
  EXPECT_EQ(run.h.Text(13), "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 3 )");
  EXPECT_EQ(run.h.Text(15), "  ?");
  EXPECT_EQ(run.h.console.screen().CursorRow(), 16);
  EXPECT_EQ(run.h.console.screen().CursorColumn(), 5);
}

TEST(NoahsArk, GameFromTheMenuRacesToTheArkAndShowsTheResult) {
  ArkRun run;
  const Race race = ExpectedRace(kMenuState);
  // This race from the menu's state: elephant 10 arrives first, 2 second,
  // and finished elephants are drawn again on the way.
  ASSERT_EQ(race.arrivals, (std::vector<int>{10, 2}));
  ASSERT_GT(race.redraws, 0);

  run.PlayFromMenu("3\r7\r");

  // After the first step: every elephant at the start but number 7, moved
  // one column, and the ark down column 78.
  ASSERT_TRUE(run.firstStep.has_value());
  std::vector<std::string> expected(25, std::string(80, ' '));
  for (int e = 1; e <= 9; ++e) expected[2 * e] = WithArk(" " + std::to_string(e) + " ./xx?");
  expected[14] = WithArk(" 7 ../xx?");
  expected[20] = WithArk(" 10 /xx?");
  for (int row = 3; row <= 19; row += 2) expected[row] = WithArk("");
  expected[22] = "HERE COME THE ELEPHANTS!" + std::string(56, ' ');
  for (int row = 0; row < 25; ++row) EXPECT_EQ(run.firstStep->Row(row + 1), expected[row]) << "row " << row;

  // One step at a time, each with its short delay and no count of its own;
  // the cheering starts with the first elephant at column 9.
  const std::string cheer = std::string(24, ' ') + "COME ON 3       COME ON 7 ";
  ASSERT_EQ(run.statusRows.size(), static_cast<std::size_t>(race.steps));
  for (int step = 1; step <= race.steps; ++step) {
    const std::string& status = run.statusRows[step - 1];
    if (step < race.firstCheerStep) {
      ASSERT_EQ(status.substr(0, 24), "HERE COME THE ELEPHANTS!") << "step " << step;
    } else {
      ASSERT_EQ(status.substr(0, cheer.size()), cheer) << "step " << step;
    }
    ASSERT_EQ(run.loopCounters[step - 1], 201) << "step " << step;
  }

  // The play-again question's first pause shows the finished race and the
  // result; the game has reset everything but the menu key.
  ASSERT_EQ(run.results.size(), 1u);
  const ArkRun::Result& result = run.results[0];
  for (int e = 1; e <= 10; ++e) {
    expected[2 * e] = ElephantRow(e, race.column[e]);
  }
  expected[22] = std::string(19, ' ') + "YOU GUESSED ELEPHANTS 3 AND 7 INCORRECTLY";
  expected[22] += std::string(80 - expected[22].size(), ' ');
  for (int row = 0; row < 25; ++row) EXPECT_EQ(result.screen.Row(row + 1), expected[row]) << "row " << row;
  EXPECT_EQ(result.screen.Row(21).substr(71, 8), "..../xx?");
  EXPECT_EQ(result.screen.Row(5).substr(71, 8), "..../xx?");

  EXPECT_EQ(result.randomState, race.endState);
  EXPECT_TRUE(RaceIsZero(result.race));
  EXPECT_EQ(result.shell.menuKey, "1");
  EXPECT_EQ(result.shell.choiceNumber, 0);
}

// The guesses do not change the race, so each line follows from its
// finishing order: 10 first, 2 second, 8 third.
TEST(NoahsArk, ResultLineForEachPairOfGuesses) {
  struct Case {
    const char* typed;
    const char* line;
  } cases[] = {
      {"10\r2\r", "YOU GUESSED ELEPHANTS 10 AND 2 CORRECTLY!!!"},
      {"2\r10\r", "YOU GUESSED ELEPHANTS 2 AND 10 CORRECTLY!!!"},
      {"10\r8\r", "YOU GUESSED ELEPHANT 10 CORRECTLY!"},
      {"8\r2\r", "YOU GUESSED ELEPHANT 2 CORRECTLY!"},
      {"3\r8\r", "YOU GUESSED ELEPHANTS 3 AND 8 INCORRECTLY"},
      {"2.5\r10.5\r", "YOU GUESSED ELEPHANTS 2.5 AND 10.5 INCORRECTLY"},
  };
  const Race race = ExpectedRace(kMenuState);
  ASSERT_EQ(race.arrivals, (std::vector<int>{10, 2}));
  ASSERT_EQ(race.column[8], 69);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ArkRun run;
    run.PlayFromMenu(c.typed);
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].screen.Row(23),
              std::string(19, ' ') + c.line + std::string(80 - 19 - std::string(c.line).size(), ' '));
  }
}

// A guessed first arrival is moved aside by the very next step even when
// that step brings the second arrival.
TEST(NoahsArkRace, SecondArrivalInTheVeryNextStep) {
  constexpr std::uint32_t kState = 0x80587c;
  const Race race = ExpectedRace(kState);
  ASSERT_EQ(race.arrivals, (std::vector<int>{7, 10}));
  struct Case {
    const char* typed;
    const char* line;
  } cases[] = {
      {"7\r1\r", "YOU GUESSED ELEPHANT 7 CORRECTLY!"},
      {"1\r10\r", "YOU GUESSED ELEPHANT 10 CORRECTLY!"},
      {"10\r7\r", "YOU GUESSED ELEPHANTS 10 AND 7 CORRECTLY!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Harness h;
    h.random.SetState(kState);
    h.platform.TypeText(c.typed);
    EXPECT_EQ(h.RunStep([&] { EXPECT_EQ(NoahsArkGame(h.program), ShellStep::PlayAgain); }).ending,
              Harness::Ending::Exited);
    EXPECT_EQ(h.Text(22), std::string(19, ' ') + c.line);
    EXPECT_EQ(h.random.State(), race.endState);
  }
}

// A refused first guess is blanked over 12 columns from column 2 and asked
// again on row 11; an accepted one brings the second question.
TEST(NoahsArk, FirstGuessRefusedOutside1To10) {
  struct Case {
    const char* entry;
    bool accepted;
    const char* row11;
    const char* row13;
  } cases[] = {
      {"0", false, "  ?", ""},
      {"11", false, "  ?", ""},
      {"-1", false, "  ?", ""},
      {"0.5", false, "  ?", ""},
      {"10.5", false, "  ?", ""},
      // Longer than the blanking: what lies past its 12 columns stays.
      {"-1234567890123", false, "  ?           0123", ""},
      {"10", true, "  ? 10", "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 10 )"},
      {"1", true, "  ? 1", "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 1 )"},
      {"2.5", true, "  ? 2.5", "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 2.5 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ArkRun run;
    run.PlayFromMenu(std::string(c.entry) + "\r");
    EXPECT_EQ(run.h.Text(11), c.row11);
    EXPECT_EQ(run.h.Text(12), "");
    EXPECT_EQ(run.h.Text(13), c.row13);
    // The next question waits where its "? " was printed.
    const Screen& screen = run.h.console.screen();
    EXPECT_EQ(screen.CursorRow(), c.accepted ? 16 : 12);
    EXPECT_EQ(screen.CursorColumn(), 5);
  }
}

// A refused second guess is blanked over 10 columns from column 2 and asked
// again on row 15, the question above left as it was; an accepted one
// starts the race on a clear screen.
TEST(NoahsArk, SecondGuessRefusedWhenEqualToTheFirstOrOutside0To11) {
  struct Case {
    const char* entry;
    bool accepted;
    const char* row15;
  } cases[] = {
      {"4", false, "  ?"},
      {"0", false, "  ?"},
      {"11", false, "  ?"},
      {"-3", false, "  ?"},
      {"-123456789012", false, "  ?         89012"},
      {"0.5", true, ""},
      {"10.5", true, ""},
      {"5", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ArkRun run;
    // Past the first race step when the guess is accepted.
    run.h.platform.EndAt(kGameStart + 1);
    run.PlayFromMenu(std::string("4\r") + c.entry + "\r");
    if (c.accepted) {
      EXPECT_EQ(run.h.Text(22), "HERE COME THE ELEPHANTS!");
      // The questions are gone: the race has a clear screen of its own.
      EXPECT_EQ(run.h.Row(13), WithArk(""));
      EXPECT_EQ(run.h.program.vars.noahsArk.secondGuess, std::stof(c.entry));
      continue;
    }
    EXPECT_EQ(run.h.Text(11), "  ? 4");
    EXPECT_EQ(run.h.Text(13), "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 4 )");
    EXPECT_EQ(run.h.Text(15), c.row15);
    EXPECT_EQ(run.h.Text(17), "");
    EXPECT_EQ(run.h.console.screen().CursorRow(), 16);
    EXPECT_EQ(run.h.console.screen().CursorColumn(), 5);
  }
}

// A line that is no number is the line input's own refusal; the game takes
// the next valid entry three rows further down.
TEST(NoahsArk, EntryThatIsNoNumberIsAskedAgainByTheLineInput) {
  ArkRun run;
  run.PlayFromMenu("abc\r3\r");
  EXPECT_EQ(run.h.Text(11), "  ? abc");
  EXPECT_EQ(run.h.Text(14), "? 3");
  EXPECT_EQ(run.h.Text(13), "ReENTER YOUR SECOND GUESS (1 - 10 EXCEPT 3 )");
  EXPECT_EQ(run.h.program.vars.shell.choiceNumber, 3);
}

TEST(NoahsArk, YesReplaysWithTitleAndInstructionsButNoBorder) {
  ArkRun run;
  run.PlayFromMenu("3\r7\rY");
  ASSERT_EQ(run.results.size(), 1u);
  EXPECT_EQ(run.h.Text(1), "");
  EXPECT_EQ(run.h.Text(3), std::string(33, ' ') + "NOAH'S ARK");
  EXPECT_EQ(run.h.Text(5), "");
  EXPECT_EQ(run.h.Text(6), kInstructions[0]);
  EXPECT_EQ(run.h.Text(7), kInstructions[1]);
  EXPECT_EQ(run.h.Text(11), "  ?");
  for (int row : {2, 4, 20, 22}) EXPECT_EQ(run.h.Text(row), "") << "row " << row;
}

// The replay starts from a zeroed race and continues the random sequence
// where the first race left it.
TEST(NoahsArk, ReplayRacesAgainFromWhereTheRandomSequenceStood) {
  ArkRun run;
  const Race first = ExpectedRace(kMenuState);
  const Race second = ExpectedRace(first.endState);
  ASSERT_EQ(second.arrivals.size(), 2u);
  const std::string a = std::to_string(second.arrivals[0]);
  const std::string b = std::to_string(second.arrivals[1]);
  run.PlayFromMenu("3\r7\rY" + b + "\r" + a + "\r");
  ASSERT_EQ(run.results.size(), 2u);
  EXPECT_EQ(run.statusRows.size(), static_cast<std::size_t>(first.steps + second.steps));
  for (int e = 1; e <= 10; ++e) {
    EXPECT_EQ(run.results[1].screen.Row(2 * e + 1), ElephantRow(e, second.column[e])) << "elephant " << e;
  }
  EXPECT_EQ(run.results[1].screen.Row(23).substr(19),
            "YOU GUESSED ELEPHANTS " + b + " AND " + a + " CORRECTLY!!!" +
                std::string(80 - 19 - 40 - a.size() - b.size(), ' '));
  EXPECT_EQ(run.results[1].randomState, second.endState);
}

TEST(NoahsArk, NoReturnsToTheTitleScreen) {
  ArkRun run;
  const Harness::Result ending = run.PlayFromMenu("3\r7\rN0");
  EXPECT_EQ(ending.ending, Harness::Ending::Exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(run.h.Text(1), " " + std::string(78, '*'));
  EXPECT_EQ(run.h.Text(3), " **                         KALVENTORIUMSPLENDAX                             **");
  EXPECT_EQ(run.h.Text(8), "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS");
  for (int row : {11, 13, 15}) EXPECT_EQ(run.h.Text(row), "") << "row " << row;
}

}  // namespace
}  // namespace kal
