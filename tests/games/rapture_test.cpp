// The rapture game played on the virtual clock by a scripted player who
// looks at the field before each guess.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_entries.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using test::ScriptedPlatform;
using Event = ScriptedPlatform::Event;
using Keys = std::vector<Key>;

std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.Row(row + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
char At(const Screen& screen, float row, float column) {
  return screen.Cell(static_cast<int>(row) + 1, static_cast<int>(column) + 1);
}

Keys KeysOf(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(Key(1, c));
  return keys;
}

constexpr std::string_view kRowPrompt = " GUESS THE LOCATION OF 'P':          ENTER VERTICAL  (A TO S)";
constexpr std::string_view kColumnPrompt =
    "                                     ENTER HORIZONTAL (01 TO 75) ?";
constexpr std::string_view kRaptureMessage =
    "CHRISTIANS HAVE BEEN RAPTURED! WHILE YOU WERE STILL ON EARTH YOU LOCATED";

class RaptureTest : public ::testing::Test {
 protected:
  using Move = std::function<Keys()>;
  // The field as the player sees it when asked for a new row letter.
  struct Prompt {
    Screen screen;
    RaptureVars vars;
    std::uint32_t randomState;
    int bells;
  };
  // Rows of the rising "T" and "Y" at a pause of the rapture scene (-1: gone).
  struct Rising {
    int t, y;
    bool operator==(const Rising&) const = default;
  };

  void SetUp() override {
    h.platform.onEvent = [this](const Screen& screen, const Event& e) {
      if (e.kind == Event::Kind::Wait && AtRowPrompt(screen)) {
        letterWaits.push_back(screen);
        // A wait after a refused key is still the same prompt.
        const std::string& key = v.guessKey;
        const bool newPrompt = key.empty() || (key.size() == 1 && key[0] >= 'A' && key[0] <= 'S');
        if (newPrompt) {
          prompts.push_back({screen, v, h.random.State(), h.platform.Bells()});
          if (!moves.empty()) {
            for (const Key& k : moves.front()()) h.platform.Type(k);
            moves.pop_front();
          }
        }
      }
      if (e.kind == Event::Kind::Sleep && e.units == 2500) hitMessages.push_back(Trimmed(screen, 21));
      // The scene's pauses are the only ones of 100 units that no bell rings.
      if (e.kind == Event::Kind::Sleep && h.program.vars.shell.pauseLength == 100 &&
          lastKind != Event::Kind::Bell) {
        if (scene.empty()) firstScenePause = screen;
        scene.push_back(RowsOf(screen));
      }
      lastKind = e.kind;
    };
  }

  static bool AtRowPrompt(const Screen& screen) {
    return screen.CursorRow() == 22 && screen.CursorColumn() == 63;
  }
  static Rising RowsOf(const Screen& screen) {
    Rising rows{-1, -1};
    for (int row = 0; row < 25; ++row) {
      const std::string text = screen.Row(row + 1);
      if (text.find('T') != std::string::npos) rows.t = row;
      if (text.find('Y') != std::string::npos) rows.y = row;
    }
    return rows;
  }

  // Runs one entry until it ends (or waits for a move that is not there).
  Harness::Result Play(GameEntry entry) {
    return h.RunStep([&] { step = entry(h.program); });
  }
  Harness::Result PlayFirstEntry() {
    h.platform.Type("Y");
    return Play(&RaptureGame);
  }

  Move Hit() {
    return [this] {
      return KeysOf(std::string(1, static_cast<char>('A' + v.personRow - 1)) +
                    std::to_string(static_cast<int>(v.personColumn)) + "\r");
    };
  }
  // Row S, where no person ever stands.
  static Move Miss(int column) {
    return [column] { return KeysOf("s" + std::to_string(column) + "\r"); };
  }
  static Move Typed(Keys keys) {
    return [keys] { return keys; };
  }
  void AddMisses(int count) {
    for (int i = 1; i <= count; ++i) moves.push_back(Miss(i));
  }
  void AddHits(int count) {
    for (int i = 1; i <= count; ++i) moves.push_back(Hit());
  }

  // The random state after `draws` draws from `from`.
  static std::uint32_t After(std::uint32_t from, int draws) {
    RandomSource source;
    source.SetState(from);
    for (int i = 0; i < draws; ++i) source.Next();
    return source.State();
  }

  // The scene for `witnessed` persons: the "T" starts on row 21 and every
  // pause finds everything one row higher; each "Y" follows one row below
  // the one before.
  static std::vector<Rising> ExpectedScene(int witnessed) {
    std::vector<Rising> rows;
    for (int pause = 0; pause < witnessed + 24; ++pause) {
      const int t = 21 - pause;
      const int lastY = witnessed == 0 || pause == 0 ? -1 : 22 - pause + std::min(pause - 1, witnessed - 1);
      rows.push_back({t >= 0 ? t : -1, lastY >= 0 ? lastY : -1});
    }
    return rows;
  }

  std::string TallyRow(const char* count, const char* people, int opportunities) {
    return std::string("AND WITNESSED FOR CHRIST TO ") + count + " " + people + " OUT OF " +
           std::to_string(opportunities) + " OPPORTUNITIES.";
  }

  Harness h;
  RaptureVars& v = h.program.vars.rapture;
  std::deque<Move> moves;
  std::vector<Prompt> prompts;
  std::vector<Screen> letterWaits;
  std::vector<std::string> hitMessages;  // row 21 at every pause of 2500 units
  std::vector<Rising> scene;
  Screen firstScenePause;
  Event::Kind lastKind = Event::Kind::Poll;
  ShellStep step = ShellStep::TitleScreen;
};

TEST_F(RaptureTest, FirstEntryWaitsForYThenBuildsTheField) {
  std::vector<std::string> instructions;
  int waitsBeforeField = 0;
  auto record = h.platform.onEvent;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind == Event::Kind::Wait && prompts.empty()) {
      ++waitsBeforeField;
      if (instructions.empty()) {
        for (int row = 3; row <= 13; ++row) instructions.push_back(Trimmed(screen, row));
      }
    }
    record(screen, e);
  };
  h.platform.Type("n");
  h.platform.Type("x");
  h.platform.Type(ExtendedKey(scan::kUp));
  h.platform.Type("y");
  Play(&RaptureGame);

  ASSERT_EQ(instructions.size(), 11u);
  EXPECT_EQ(instructions[0], std::string(30, ' ') + "THE RAPTURE GAME");
  EXPECT_EQ(instructions[4],
            " WITNESS TO PEOPLE (P) ABOUT JESUS BY MEETING THEM WHERE THEY ARE (GUESS THEIR");
  EXPECT_EQ(instructions[5], "");
  EXPECT_EQ(instructions[6], " LOCATION ON THE SCREEN) BY ENTERING HORIZONTAL AND VERTICAL POSITIONS. WHEN");
  EXPECT_EQ(instructions[7], "");
  EXPECT_EQ(instructions[8], " THE RAPTURE COMES ALL WITNESSING WILL END AND THE GAME WILL BE OVER.");
  EXPECT_EQ(instructions[9], "");
  EXPECT_EQ(instructions[10], "                   ENTER 'Y' WHEN READY TO BEGIN");
  EXPECT_EQ(waitsBeforeField, 5) << "four keys for the Y, then the first letter";

  ASSERT_EQ(prompts.size(), 1u);
  const Screen& field = prompts[0].screen;
  EXPECT_EQ(field.Row(1).substr(0, 77), std::string(77, '-'));
  EXPECT_EQ(field.Row(21).substr(0, 77), std::string(77, '-'));
  int persons = 0;
  for (int row = 0; row <= 20; ++row) {
    for (int column = 0; column < 80; ++column) {
      const char c = At(field, row, column);
      if (row >= 1 && row <= 19 && (column == 0 || column == 76)) {
        EXPECT_EQ(c, '|') << row << "," << column;
      }
      if (c == 'P') ++persons;
      EXPECT_NE(std::string(" -|P").find(c), std::string::npos) << row << "," << column;
    }
  }
  EXPECT_EQ(persons, 1);
  EXPECT_EQ(At(field, v.personRow, v.personColumn), 'P');
  EXPECT_EQ(v.personCell, v.personRow * 75 + v.personColumn);
  EXPECT_EQ(Trimmed(field, 21), kRowPrompt);
  EXPECT_EQ(Trimmed(field, 22), "");
  // 75 shapes of three draws each, then the column and row of the person.
  EXPECT_EQ(prompts[0].randomState, After(RandomSource::kInitialState, 227));
}

TEST_F(RaptureTest, SceneryShapesStandWhereTheirDrawsPutThem) {
  // The state a first game meets after the menu's reseed at program start.
  constexpr std::uint32_t kStart = 0x805800;
  h.random.SetState(kStart);
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 1u);

  // The field built from the same draws: the shapes, the frame over them
  // and the person.
  std::vector<std::string> field(21, std::string(80, ' '));
  auto put = [&](int row, int column, const std::string& text) {
    field[row].replace(column, text.size(), text);
  };
  auto bars = [&](int top, int column) {
    for (int row = top; row <= top + 5; ++row) put(row, column, "|");
  };
  RandomSource source;
  source.SetState(kStart);
  std::array<int, 5> kinds{};
  for (int shape = 0; shape < 75; ++shape) {
    const int kind = DrawInRange(source.Next(), 5, 0);
    const int column = DrawInRange(source.Next(), 70, 0);
    const int top = DrawInRange(source.Next(), 15, 0);
    ++kinds[kind];
    if (kind == 0) put(top, column, "---------");
    if (kind == 1 || kind == 2) put(top, column, "-----");
    if (kind == 1) bars(top, column + 5);
    if (kind == 2 || kind == 3) bars(top, column);
    if (kind == 4) put(top + 5, column, "---------");
  }
  for (int count : kinds) EXPECT_GT(count, 0) << "every kind of shape takes part";
  put(0, 0, std::string(77, '-'));
  put(20, 0, std::string(77, '-'));
  for (int row = 1; row <= 19; ++row) {
    put(row, 0, "|");
    put(row, 76, "|");
  }
  const int column = DrawInRange(source.Next(), 74, 1);
  const int row = DrawInRange(source.Next(), 18, 1);
  put(row, column, "P");

  for (int r = 0; r <= 20; ++r) EXPECT_EQ(prompts[0].screen.Row(r + 1), field[r]) << r;
}

TEST_F(RaptureTest, HitRingsTwiceLeavesAYAndBringsANewPersonAtOnce) {
  moves.push_back(Hit());
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 2u);
  const RaptureVars& before = prompts[0].vars;
  const RaptureVars& after = prompts[1].vars;
  EXPECT_EQ(after.opportunities, 1);
  EXPECT_EQ(after.witnessed, 1);
  EXPECT_EQ(after.missesOnPerson, 0);
  EXPECT_EQ(prompts[1].bells, 2);
  ASSERT_EQ(hitMessages.size(), 1u);
  EXPECT_EQ(hitMessages[0], "YOU LOCATED THE PERSON AND WITNESSED TO HIM. PRAISE THE LORD!!");

  const Screen& field = prompts[1].screen;
  const bool samePlace = after.personCell == before.personCell;
  EXPECT_EQ(At(field, before.personRow, before.personColumn), samePlace ? 'P' : 'Y');
  EXPECT_EQ(At(field, after.personRow, after.personColumn), 'P');
  // No draw for the rapture after a hit: only the new person's two.
  EXPECT_EQ(prompts[1].randomState, After(prompts[0].randomState, 2));
}

TEST_F(RaptureTest, MissesMarkTheGuessAndTheSecondMovesThePerson) {
  moves.push_back(Miss(1));
  moves.push_back(Typed(KeysOf("S2\r")));
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 3u);

  const RaptureVars& first = prompts[0].vars;
  const RaptureVars& afterOne = prompts[1].vars;
  EXPECT_EQ(afterOne.opportunities, 1);
  EXPECT_EQ(afterOne.missesOnPerson, 1);
  EXPECT_EQ(afterOne.personCell, first.personCell);
  EXPECT_EQ(At(prompts[1].screen, 19, 1), 'T');
  EXPECT_EQ(At(prompts[1].screen, first.personRow, first.personColumn), 'P');
  EXPECT_EQ(prompts[1].randomState, After(prompts[0].randomState, 1));
  // The second half of the prompt went to row 22 with the column after it;
  // neither row is blanked for the next guess on the same person.
  EXPECT_EQ(Trimmed(prompts[1].screen, 21), std::string(kRowPrompt) + " S");
  EXPECT_EQ(Trimmed(prompts[1].screen, 22), std::string(kColumnPrompt) + " 1");

  const RaptureVars& moved = prompts[2].vars;
  const Screen& field = prompts[2].screen;
  EXPECT_EQ(moved.opportunities, 2);
  EXPECT_EQ(moved.missesOnPerson, 0);
  EXPECT_EQ(At(field, 19, 1), 'T');
  EXPECT_EQ(At(field, 19, 2), 'T');
  EXPECT_EQ(At(field, moved.personRow, moved.personColumn), 'P');
  const bool samePlace = moved.personCell == first.personCell;
  EXPECT_EQ(At(field, first.personRow, first.personColumn), samePlace ? 'P' : ' ');
  EXPECT_EQ(prompts[2].randomState, After(prompts[1].randomState, 3));
  EXPECT_EQ(prompts[2].bells, 0);
}

TEST_F(RaptureTest, PersonMovingToItsOwnPlaceStaysVisible) {
  moves.push_back(Miss(1));
  // Before the second miss, choose a random state whose draws after the
  // rapture draw put the new person where the old one stands.
  moves.push_back([this] {
    for (std::uint32_t state = 0;; ++state) {
      RandomSource source;
      source.SetState(state);
      source.Next();
      const int column = DrawInRange(source.Next(), 74, 1);
      if (column == v.personColumn && DrawInRange(source.Next(), 18, 1) == v.personRow) {
        h.random.SetState(state);
        break;
      }
    }
    return KeysOf("s2\r");
  });
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[2].vars.personCell, prompts[0].vars.personCell);
  EXPECT_EQ(prompts[2].vars.missesOnPerson, 0);
  EXPECT_EQ(At(prompts[2].screen, v.personRow, v.personColumn), 'P');
}

TEST_F(RaptureTest, NoRaptureBeforeTheTenthOpportunity) {
  // Nine misses from many starting states; in some of them the draw gives 1
  // early, which must not count.
  int earlyOnes = 0;
  for (std::uint32_t seed = 0; seed < 64; ++seed) {
    SCOPED_TRACE(seed);
    Harness game;
    game.random.SetState(seed * 262147u);
    int prompt = 0;
    game.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (e.kind != Event::Kind::Wait || !AtRowPrompt(screen)) return;
      if (game.program.vars.rapture.raptureDraw == 1) ++earlyOnes;
      if (++prompt <= 9) game.platform.TypeText("s" + std::to_string(prompt) + "\r");
    };
    game.platform.Type("Y");
    game.RunStep([&] { RaptureGame(game.program); });
    EXPECT_EQ(prompt, 10);
    EXPECT_EQ(game.program.vars.rapture.opportunities, 9);
  }
  EXPECT_GT(earlyOnes, 0);
}

TEST_F(RaptureTest, ColumnOffTheFieldBringsThePromptBackAndCountsNothing) {
  moves.push_back(Typed(KeysOf("A0\r")));
  moves.push_back(Typed(KeysOf("a76\r")));
  moves.push_back(Typed(KeysOf("A75\r")));
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 4u);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prompts[i].vars.opportunities, 0);
    EXPECT_EQ(prompts[i].randomState, prompts[0].randomState);
    for (int row = 0; row <= 20; ++row)
      EXPECT_EQ(prompts[i].screen.Row(row + 1), prompts[0].screen.Row(row + 1));
  }
  EXPECT_EQ(Trimmed(prompts[1].screen, 22), std::string(kColumnPrompt) + " 0");
  // Column 75 is on the field but no person stands there.
  EXPECT_EQ(prompts[3].vars.opportunities, 1);
  EXPECT_EQ(At(prompts[3].screen, 1, 75), 'T');
}

TEST_F(RaptureTest, KeysOtherThanAToSAreIgnoredWithoutOutput) {
  moves.push_back(Typed({"1", ExtendedKey(scan::kLeft), "t", "@", "[", "s", "3", "\r"}));
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 2u);
  // The prompt's own wait, one more after each of the five refused keys,
  // then the next prompt.
  ASSERT_EQ(letterWaits.size(), 7u);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(letterWaits[i].Dump(), letterWaits[0].Dump()) << i;
  EXPECT_EQ(prompts[1].vars.opportunities, 1);
  EXPECT_EQ(At(prompts[1].screen, 19, 3), 'T');
}

TEST_F(RaptureTest, FractionalColumnCountsButNeverHits) {
  moves.push_back(Typed(KeysOf("A2.5\r")));
  PlayFirstEntry();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1].vars.opportunities, 1);
  EXPECT_EQ(prompts[1].vars.witnessed, 0);
  EXPECT_EQ(prompts[1].bells, 0);
  // Column 2.5 + 1 rounds to the even 4 on the console: column 3 here.
  EXPECT_EQ(At(prompts[1].screen, 1, 3), 'T');
}

TEST_F(RaptureTest, RaptureWithNoneWitnessedShowsOnlyTheTRisingAndPeople) {
  AddMisses(30);
  ASSERT_EQ(PlayFirstEntry().ending, Harness::Ending::Exited);
  EXPECT_EQ(step, ShellStep::PlayAgain);
  // Only a miss from the tenth opportunity on brings it: by the draw, or on
  // the thirtieth always.
  EXPECT_GE(v.opportunities, 10);
  EXPECT_LE(v.opportunities, 30);
  EXPECT_TRUE(v.raptureDraw == 1 || v.opportunities == 30);
  for (const Prompt& p : prompts) {
    if (p.vars.opportunities > 9) {
      EXPECT_NE(p.vars.raptureDraw, 1) << p.vars.opportunities;
    }
  }
  EXPECT_EQ(prompts.size(), v.opportunities);
  // Every miss draws first, with the chance narrowing as the opportunities
  // grow: the integer part of r x (31 - opportunities).
  auto chanceDraw = [](std::uint32_t from, float opportunities) {
    RandomSource source;
    source.SetState(from);
    return static_cast<float>(DrawInRange(source.Next(), 31 - opportunities, 0));
  };
  for (std::size_t i = 1; i < prompts.size(); ++i) {
    EXPECT_EQ(prompts[i].vars.raptureDraw,
              chanceDraw(prompts[i - 1].randomState, prompts[i].vars.opportunities))
        << prompts[i].vars.opportunities;
  }
  EXPECT_EQ(v.raptureDraw, chanceDraw(prompts.back().randomState, v.opportunities));
  // The "T" rises in the column of the draw that follows the last miss's.
  RandomSource source;
  source.SetState(After(prompts.back().randomState, 1));
  EXPECT_EQ(At(firstScenePause, 21, DrawInRange(source.Next(), 75, 0)), 'T');

  EXPECT_EQ(scene, ExpectedScene(0));
  EXPECT_EQ(h.Text(8), kRaptureMessage);
  EXPECT_EQ(h.Text(10), TallyRow("0", "PEOPLE", static_cast<int>(v.opportunities)));
  for (int row = 0; row < 25; ++row) {
    if (row != 8 && row != 10) {
      EXPECT_EQ(h.Text(row), "") << row;
    }
  }
}

TEST_F(RaptureTest, RaptureWithOneWitnessedSaysPerson) {
  moves.push_back(Hit());
  AddMisses(29);
  ASSERT_EQ(PlayFirstEntry().ending, Harness::Ending::Exited);
  EXPECT_EQ(v.witnessed, 1);
  EXPECT_EQ(scene, ExpectedScene(1));
  EXPECT_EQ(h.Text(10), TallyRow("1", "PERSON", static_cast<int>(v.opportunities)));
}

TEST_F(RaptureTest, MissOnTheThirtiethOpportunityAlwaysBringsTheRapture) {
  // Hits from the tenth to the twenty-ninth keep the chance from striking.
  AddMisses(9);
  AddHits(20);
  moves.push_back(Miss(30));
  ASSERT_EQ(PlayFirstEntry().ending, Harness::Ending::Exited);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(v.opportunities, 30);
  EXPECT_EQ(v.raptureDraw, 0);
  EXPECT_EQ(h.Text(10), TallyRow("20", "PEOPLE", 30));
}

TEST_F(RaptureTest, HitOnTheThirtiethOpportunityEndsInTheRapture) {
  AddHits(30);
  ASSERT_EQ(PlayFirstEntry().ending, Harness::Ending::Exited);
  EXPECT_EQ(step, ShellStep::PlayAgain);
  EXPECT_EQ(prompts.size(), 30u) << "no person after the thirtieth hit";
  EXPECT_EQ(v.witnessed, 30);
  EXPECT_EQ(h.platform.Bells(), 60);
  // The hit's message and pause come first, then the scene with every "Y".
  ASSERT_EQ(hitMessages.size(), 30u);
  EXPECT_EQ(hitMessages.back(), "YOU LOCATED THE PERSON AND WITNESSED TO HIM. PRAISE THE LORD!!");
  EXPECT_EQ(scene, ExpectedScene(30));
  EXPECT_EQ(h.Text(10), TallyRow("30", "PEOPLE", 30));
  // Scenery, 30 persons, the "T" and 30 "Y": nothing drawn for a 31st person.
  EXPECT_EQ(h.random.State(), After(RandomSource::kInitialState, 225 + 60 + 1 + 30));
}

TEST_F(RaptureTest, ReplayBuildsANewFieldWithFreshCountsAndErasesNothing) {
  moves.push_back(Hit());
  AddMisses(29);
  ASSERT_EQ(PlayFirstEntry().ending, Harness::Ending::Exited);
  const std::uint32_t endOfGame = h.random.State();
  // Let the last person have stood on the frame's bottom line: the first
  // person of the new game must leave that place alone.
  v.personRow = 20;
  v.personColumn = 10;
  prompts.clear();
  moves.clear();
  Play(&RaptureReplay);
  ASSERT_EQ(prompts.size(), 1u);
  const Screen& field = prompts[0].screen;
  EXPECT_EQ(prompts[0].vars.opportunities, 0);
  EXPECT_EQ(prompts[0].vars.witnessed, 0);
  EXPECT_EQ(At(field, 20, 10), '-');
  EXPECT_EQ(field.Row(21).substr(0, 77), std::string(77, '-'));
  for (int row = 0; row <= 20; ++row) {
    EXPECT_EQ(field.Row(row + 1).find_first_of("TY"), std::string::npos) << row;
  }
  // No reseed: the draws go on from where the last game left them.
  EXPECT_EQ(prompts[0].randomState, After(endOfGame, 227));
}

}  // namespace
}  // namespace kal
