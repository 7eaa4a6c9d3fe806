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

using test::FindState;
using test::Harness;
using test::kMenuState;
using Event = test::ScriptedPlatform::Event;

// The open walls of each door plan, read in the order north, south, east,
// west.
const char* const kOpenDoors[4] = {"NS", "SW", "EW", "NE"};

const std::string kPrompt = "     WHICH DIRECTION: ENTER N S E OR W, OR USE 8, 2, 4, OR 6 (H FOR HINT)";
const std::string kRefusal = std::string(20, ' ') + "YOU CAN'T GO THAT DIRECTION AT THIS TIME";

// What the draws of one search give from a state of the random source: the
// starting mansion, the apostle's mansion (drawn again while it falls on the
// start) and the door plan of the first mansion.
struct Search {
  int mansion = 0;
  int apostle = 0;
  int apostleDraws = 0;
  int doorPlan = 0;
  std::uint32_t after = 0;  // the state once the first mansion is shown
};
Search Predict(std::uint32_t state) {
  RandomSource random;
  random.SetState(state);
  Search s;
  s.mansion = DrawInRange(random.Next(), 9000, 1000);
  do {
    s.apostle = DrawInRange(random.Next(), 11, -5) + s.mansion;
    ++s.apostleDraws;
  } while (s.apostle == s.mansion);
  s.doorPlan = DrawInRange(random.Next(), 4, 0);
  s.after = random.State();
  return s;
}
std::uint32_t FindState(const std::function<bool(const Search&)>& wanted) {
  for (std::uint32_t state = kMenuState;; ++state)
    if (wanted(Predict(state))) return state;
}

// A number as the number format shows it, with its sign blank and trailing
// blank.
std::string Shown(int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

// The open walls as the screen shows them: a gap in the middle of the top
// or bottom wall, a door in the side walls beside the player.
std::string DoorsOnScreen(const Harness& h) {
  std::string doors;
  if (h.Row(2)[40] == ' ') doors += 'N';
  if (h.Row(18)[40] == ' ') doors += 'S';
  if (h.Row(11)[76] == ' ') doors += 'E';
  if (h.Row(11)[4] == ' ') doors += 'W';
  return doors;
}
// A row between the side walls with `text` from `column`.
std::string WallRow(int column, const std::string& text) {
  std::string row(77, ' ');
  row.replace(column, text.size(), text);
  row[4] = row[5] = row[75] = row[76] = '*';
  return row;
}
// Row 16, with a "^" for each apostle found.
std::string ApostleRow(int found) {
  std::string row = WallRow(0, "");
  for (int i = 1; i <= found; ++i) row[6 * i + 1] = '^';
  return row;
}
bool IsApostlePlace(int row, int column) { return row == 16 && column >= 7 && (column - 1) % 6 == 0; }
float MansionOnScreen(const Harness& h) { return std::stof(h.Row(4).substr(23)); }
float HintOnScreen(const Harness& h) { return std::stof(h.Row(14).substr(29)); }

// Fewest moves of one and ten that cover `distance`.
int MovesBetween(int distance) {
  int best = std::abs(distance);
  for (int tens = distance / 10 - 2; tens <= distance / 10 + 2; ++tens)
    best = std::min(best, std::abs(tens) + std::abs(distance - 10 * tens));
  return best;
}

struct Move {
  char key;
  int delta;
  int walk;
};
const Move kMoves[] = {{'S', 10, 2}, {'N', -10, 8}, {'E', 1, 6}, {'W', -1, 4}};

// A player who looks only at the screen: asks for the hint in every mansion,
// then takes the open wall that brings the apostle closest.
class MansionsPlayTest : public ::testing::Test {
 protected:
  struct Visit {
    float number;
    std::string doors;
  };

  void Watch() {
    h.platform.onEvent = [this](const Screen&, const Event& e) {
      // This player never walks into a wall, so the only long pause is the
      // play-again question's: the moment to see what the game left.
      if (e.kind == Event::Kind::Sleep && e.units == 2500 && !finalSeen) {
        finalSeen = true;
        finalRow16 = h.Text(16);
        finalRow21 = h.Text(21);
        finalBells = h.platform.Bells() - bellsAtLastFind;
        afterReset = h.program.vars;
        h.platform.Type("Y");
      }
      if (e.kind != Event::Kind::Wait) return;
      if (finalSeen) {
        replayRow3 = h.Text(3);
        replayRow4 = h.Text(4);
        replaySeen = h.program.vars.mansions.mansionsSeen;
        return;
      }
      if (h.Text(21).find("ARE YOU READY") != std::string::npos) {
        readyRows.push_back(h.Text(21));
        readyRow16.push_back(h.Text(16));
        bellsPerFind.push_back(h.platform.Bells() - bellsAtLastFind);
        bellsAtLastFind = h.platform.Bells();
        if (static_cast<int>(readyRows.size()) < stopAfterFinds) h.platform.Type("y");
      } else if (h.Text(21) == kPrompt) {
        if (h.Row(14).substr(9, 20) != "YOU HAVEN'T BEEN TO ") {
          visits.push_back({MansionOnScreen(h), DoorsOnScreen(h)});
          h.platform.Type("h");
        } else if (moves.size() < 2000) {
          Choose();
        }
      } else if (h.Text(8).find("PRESS 'Y' WHEN READY TO PLAY.") != std::string::npos) {
        h.platform.Type("y");
      }
    };
  }

  void Choose() {
    const int distance = static_cast<int>(HintOnScreen(h) - MansionOnScreen(h));
    const std::string& doors = visits.back().doors;
    const Move* best = nullptr;
    for (const Move& m : kMoves) {
      if (doors.find(m.key) == std::string::npos) continue;
      if (!best || MovesBetween(distance - m.delta) < MovesBetween(distance - best->delta)) best = &m;
    }
    moves.push_back(*best);
    h.platform.Type(std::string(1, best->key));
  }

  Harness h;
  int stopAfterFinds = 12;
  std::vector<Visit> visits;  // every mansion with a prompt, as first shown
  std::vector<Move> moves;
  std::vector<std::string> readyRows;  // row 21 after each find but the last
  std::vector<std::string> readyRow16;
  std::vector<int> bellsPerFind;
  int bellsAtLastFind = 0;
  bool finalSeen = false;  // the play-again question's first pause began
  std::string finalRow16;
  std::string finalRow21;
  int finalBells = 0;
  ProgramState afterReset;
  std::string replayRow3;
  std::string replayRow4;
  float replaySeen = -1;
};

TEST(MansionsFirstEntryTest, TitleAndInstructionsWaitForYOnly) {
  Harness h;
  h.platform.TypeAt(0, "7");
  h.platform.TypeAt(0, "n");
  h.platform.TypeAt(0, std::string("\0H", 2));
  h.platform.TypeAt(0, "x");
  h.platform.TypeAt(0, "y");
  std::vector<std::string> row8AtWaits;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind == Event::Kind::Wait) row8AtWaits.push_back(h.Text(8));
  };
  h.Run(AllGames());

  const std::string ready = std::string(22, ' ') + "PRESS 'Y' WHEN READY TO PLAY.";
  ASSERT_EQ(row8AtWaits.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row8AtWaits[i], ready) << i;
  // The fifth wait is the direction prompt in the first mansion.
  EXPECT_EQ(h.Text(21), kPrompt);
  EXPECT_EQ(h.program.vars.mansions.mansionsSeen, 1);
  const Search first = Predict(kMenuState);
  EXPECT_EQ(h.Row(4).substr(9), "MANSION NUMBER" + Shown(first.mansion) + std::string(46, ' ') + "**   ");
  EXPECT_EQ(h.program.vars.shared.difficulty, first.apostle);
  EXPECT_EQ(h.random.State(), first.after);
}

TEST(MansionsFirstEntryTest, InstructionsShownUnderTheBorder) {
  Harness h;
  h.platform.TypeAt(0, "7");
  h.Run(AllGames());
  EXPECT_EQ(h.Text(3), " **" + std::string(27, ' ') + "HEAVENLY MANSIONS" + std::string(30, ' ') + "**");
  EXPECT_EQ(h.Text(7), "     WANDER THRU THE 'MANY MANSIONS' OF JOHN 14:6 AND FIND THE 12 APOSTLES.");
  EXPECT_EQ(h.Text(8), std::string(22, ' ') + "PRESS 'Y' WHEN READY TO PLAY.");
  EXPECT_EQ(h.Text(9), "");
}

TEST(MansionsSearchTest, DoorPlanDrawsItsWalls) {
  const std::string closed = "    " + std::string(73, '*');
  const std::string gap = "    " + std::string(35, '*') + "    " + std::string(34, '*');
  const auto side = [](bool left, bool right, char middle) {
    std::string row(77, ' ');
    if (left) row[4] = row[5] = '*';
    if (right) row[75] = row[76] = '*';
    row[40] = middle;
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  };
  for (int plan = 0; plan < 4; ++plan) {
    SCOPED_TRACE(plan);
    const std::string doors = kOpenDoors[plan];
    const bool north = doors.find('N') != std::string::npos;
    const bool south = doors.find('S') != std::string::npos;
    const bool east = doors.find('E') != std::string::npos;
    const bool west = doors.find('W') != std::string::npos;
    Harness h;
    h.random.SetState(FindState([&](const Search& s) { return s.doorPlan == plan; }));
    h.RunStep([&] { MansionsReplay(h.program); });
    EXPECT_EQ(h.program.vars.mansions.doorPlan, plan);
    EXPECT_EQ(h.Text(2), north ? gap : closed);
    EXPECT_EQ(h.Text(18), south ? gap : closed);
    for (int row : {3, 9, 12, 17}) EXPECT_EQ(h.Text(row), side(true, true, ' ')) << row;
    EXPECT_EQ(h.Text(10), side(!west, !east, ' '));
    EXPECT_EQ(h.Text(11), side(!west, !east, '^'));
    EXPECT_EQ(DoorsOnScreen(h), doors);
    EXPECT_EQ(h.Text(16), ApostleRow(0));  // no apostle found yet
    EXPECT_EQ(h.Text(21), kPrompt);
  }
}

TEST(MansionsSearchTest, StartIsNeverTheApostlesMansion) {
  // A draw that falls on the start is drawn again, and only that draw.
  const std::uint32_t state = FindState([](const Search& s) { return s.apostleDraws == 2; });
  const Search expected = Predict(state);
  Harness h;
  h.random.SetState(state);
  h.RunStep([&] { MansionsReplay(h.program); });
  EXPECT_EQ(h.program.vars.mansions.mansionNumber, expected.mansion);
  EXPECT_EQ(h.program.vars.shared.difficulty, expected.apostle);
  EXPECT_EQ(h.program.vars.mansions.doorPlan, expected.doorPlan);
  EXPECT_EQ(h.random.State(), expected.after);

  // Over many searches the apostle stands one to five numbers either way.
  std::set<int> offsets;
  for (std::uint32_t s = 1; s < 3000; s += 7) {
    Harness each;
    each.random.SetState(s);
    each.RunStep([&] { MansionsReplay(each.program); });
    const MansionsVars& m = each.program.vars.mansions;
    EXPECT_GE(m.mansionNumber, 1000);
    EXPECT_LE(m.mansionNumber, 9999);
    offsets.insert(static_cast<int>(each.program.vars.shared.difficulty - m.mansionNumber));
  }
  EXPECT_EQ(offsets, (std::set<int>{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}));
}

// Every key in every door plan: an open wall moves the player on, anything
// else is refused with the message, the bell and the long pause.
TEST(MansionsSearchTest, DirectionKeysMoveOnlyThroughOpenWalls) {
  struct Typed {
    std::string typed;
    char direction;  // 0: never a direction
  };
  const Typed keys[] = {
      {"N", 'N'},
      {"n", 'N'},
      {"8", 'N'},
      {"S", 'S'},
      {"s", 'S'},
      {"2", 'S'},
      {"E", 'E'},
      {"e", 'E'},
      {"6", 'E'},
      {"W", 'W'},
      {"w", 'W'},
      {"4", 'W'},
      {"X", 0},
      {"5", 0},
      {" ", 0},
      // Arrows are extended keys; the up arrow's scan code is the letter H.
      {std::string("\0H", 2), 0},
      {std::string("\0P", 2), 0},
  };
  for (int plan = 0; plan < 4; ++plan) {
    const std::uint32_t state = FindState([&](const Search& s) { return s.doorPlan == plan; });
    const Search start = Predict(state);
    for (const Typed& k : keys) {
      SCOPED_TRACE(std::to_string(plan) + " key " + k.typed);
      Harness h;
      h.random.SetState(state);
      h.platform.Type(k.typed);
      std::string refusalShown;
      int bellsBeforePause = -1;
      h.platform.onEvent = [&](const Screen&, const Event& e) {
        if (e.kind == Event::Kind::Sleep && e.units == 2500) {
          refusalShown = h.Text(21);
          bellsBeforePause = h.platform.Bells();
        }
      };
      h.RunStep([&] { MansionsReplay(h.program); });
      const MansionsVars& m = h.program.vars.mansions;
      const bool open =
          k.direction != 0 && std::string(kOpenDoors[plan]).find(k.direction) != std::string::npos;
      if (open) {
        const Move& move = *std::find_if(std::begin(kMoves), std::end(kMoves),
                                         [&](const Move& mv) { return mv.key == k.direction; });
        EXPECT_EQ(m.mansionNumber, start.mansion + move.delta);
        EXPECT_EQ(m.walkDirection, move.walk);
        EXPECT_EQ(m.mansionsSeen, 2);
        EXPECT_EQ(refusalShown, "");
      } else {
        EXPECT_EQ(refusalShown, kRefusal);
        EXPECT_EQ(bellsBeforePause, 1);
        // No try counted, no door drawn; the prompt stands over the message.
        EXPECT_EQ(m.mansionNumber, start.mansion);
        EXPECT_EQ(m.mansionsSeen, 1);
        EXPECT_EQ(h.random.State(), start.after);
        EXPECT_EQ(h.Text(21), kPrompt);
      }
    }
  }
}

TEST(MansionsSearchTest, WalkStepsOutThroughTheWall) {
  struct Case {
    int plan;
    std::string key;
    double units;
    int rowStep, columnStep, steps;
  };
  const Case cases[] = {
      {0, "2", 50, 1, 0, 8},    // rows 11 to 18, down through the bottom gap
      {0, "8", 50, -1, 0, 10},  // rows 11 to 2, up through the top gap
      {2, "4", 10, 0, -1, 36},  // columns 40 to 5
      {2, "6", 10, 0, 1, 36},   // columns 40 to 75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Harness h;
    h.random.SetState(FindState([&](const Search& s) { return s.doorPlan == c.plan; }));
    h.platform.Type(c.key);
    struct Step {
      int row, column;
      double units;
      bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;
    h.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (e.kind != Event::Kind::Sleep || e.units == kBellUnits) return;
      // Exactly one "^" besides the apostles': the step just printed, the
      // one before it already blanked.
      int marks = 0;
      Step at{-1, -1, e.units};
      for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column)
          if (screen.Cell(row + 1, column + 1) == '^' && !IsApostlePlace(row, column)) {
            ++marks;
            at.row = row;
            at.column = column;
          }
      }
      EXPECT_EQ(marks, 1);
      steps.push_back(at);
    };
    h.RunStep([&] { MansionsReplay(h.program); });
    std::vector<Step> expected;
    for (int n = 0; n < c.steps; ++n)
      expected.push_back({11 + n * c.rowStep, 40 + n * c.columnStep, c.units});
    EXPECT_EQ(steps, expected);
  }
}

TEST(MansionsSearchTest, HintRepeatsWithoutCountingATry) {
  const Search start = Predict(kMenuState);
  Harness h;
  h.random.SetState(kMenuState);
  h.platform.TypeText("HhH");
  std::vector<std::string> hints;
  std::vector<int> cursorRows;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    if (e.kind != Event::Kind::Wait) return;
    hints.push_back(h.Text(14));
    cursorRows.push_back(screen.CursorRow());
  };
  h.RunStep([&] { MansionsReplay(h.program); });
  const std::string hint = WallRow(9, "YOU HAVEN'T BEEN TO  " + std::to_string(start.apostle));
  EXPECT_EQ(hints, (std::vector<std::string>{WallRow(0, ""), hint, hint, hint}));
  // The prompt is not printed again: the cursor stays below the hint.
  EXPECT_EQ(cursorRows, (std::vector<int>{23, 16, 16, 16}));
  EXPECT_EQ(h.program.vars.mansions.mansionsSeen, 1);
  EXPECT_EQ(h.random.State(), start.after);
  EXPECT_EQ(h.platform.Bells(), 0);
  for (const Event& e : h.platform.Events()) EXPECT_NE(e.kind, Event::Kind::Sleep);
}

TEST_F(MansionsPlayTest, SearchFollowedDoorByDoor) {
  // The draws modelled: the start, the apostle, then one door plan for
  // every mansion shown.
  RandomSource model;
  model.SetState(kMenuState);
  const int start = DrawInRange(model.Next(), 9000, 1000);
  int apostle = start;
  while (apostle == start) apostle = DrawInRange(model.Next(), 11, -5) + start;

  stopAfterFinds = 1;
  Watch();
  h.random.SetState(kMenuState);
  h.RunStep([&] { MansionsReplay(h.program); });

  ASSERT_EQ(readyRows.size(), 1u);
  ASSERT_EQ(visits.size(), moves.size());
  ASSERT_GE(moves.size(), 1u);
  int number = start;
  for (size_t i = 0; i < visits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visits[i].number, number);
    EXPECT_EQ(visits[i].doors, kOpenDoors[DrawInRange(model.Next(), 4, 0)]);
    number += moves[i].delta;
  }
  model.Next();  // the apostle's mansion has its doors drawn too
  EXPECT_EQ(number, apostle);
  EXPECT_EQ(h.program.vars.mansions.mansionNumber, apostle);
  EXPECT_EQ(h.program.vars.mansions.mansionsSeen, static_cast<float>(moves.size() + 1));
  EXPECT_EQ(h.random.State(), model.State());
  EXPECT_EQ(readyRows[0], "      YOU FOUND 1 APOSTLE     ARE YOU READY TO LOOK FOR ANOTHER ONE?");
  EXPECT_EQ(readyRow16[0], ApostleRow(1));
  EXPECT_EQ(bellsPerFind[0], 1);
}

TEST_F(MansionsPlayTest, TwelveApostlesThenTheCountAndAReplay) {
  Watch();
  h.platform.TypeAt(0, "7");
  h.Run(AllGames());

  ASSERT_EQ(readyRows.size(), 11u);
  for (int n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    std::string words = "      YOU FOUND" + Shown(n) + "APOSTLE" + (n > 1 ? "S" : "");
    words.resize(30, ' ');
    EXPECT_EQ(readyRows[n - 1], words + "ARE YOU READY TO LOOK FOR ANOTHER ONE?");
    EXPECT_EQ(readyRow16[n - 1], ApostleRow(n));
    EXPECT_EQ(bellsPerFind[n - 1], n);
  }

  ASSERT_TRUE(finalSeen);
  EXPECT_EQ(finalRow16, ApostleRow(12));
  EXPECT_EQ(finalBells, 12);
  // Every mansion shown is a try: the first of each search and one per move.
  const int tries = 12 + static_cast<int>(moves.size());
  EXPECT_GE(tries, 24);
  EXPECT_EQ(finalRow21, std::string(25, ' ') + "YOU FOUND ALL 12 IN" + Shown(tries) + "TRIES");

  // Everything reset but the menu key, which replays this game.
  EXPECT_EQ(afterReset.shell.menuKey, "7");
  EXPECT_EQ(afterReset.shared.difficulty, 0);
  EXPECT_EQ(afterReset.mansions.mansionNumber, 0);
  EXPECT_EQ(afterReset.mansions.apostlesFound, 0);
  EXPECT_EQ(afterReset.mansions.mansionsSeen, 0);
  EXPECT_EQ(afterReset.mansions.mansionKey, "");
  EXPECT_EQ(afterReset.shell.answerKey, "");

  // "Y" goes straight into a new first mansion, without the title.
  EXPECT_EQ(replayRow3, "    **" + std::string(69, ' ') + "**");
  EXPECT_EQ(replayRow4.substr(4, 20), "**   MANSION NUMBER ");
  EXPECT_EQ(replaySeen, 1);
}

}  // namespace
}  // namespace kal
