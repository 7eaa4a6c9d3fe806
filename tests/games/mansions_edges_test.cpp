// Mansions at the edges of a search's draws: the first and last starting
// mansion, the apostle five below or five above it, and a walk that leaves
// the range of the starting numbers.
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

// A row of the mansion from column 9 up to its right wall, trailing blanks
// removed: where the number and the hint are printed.
std::string Inside(const Harness& h, int row) {
  std::string text = h.Row(row).substr(9, 66);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The start of a search at the ends of its ranges: mansion 1000 or 9999,
// the apostle's draw at its lowest (5 below) or highest (5 above), the
// first mansion's door plan. Going north from 1000 or south from 9999 takes
// the player to a mansion no search starts in, shown as any other number.
TEST(MansionsSearchEdges, StartAndApostleAtTheEndsOfTheirRanges) {
  struct Case {
    int mansion;
    int offset;
    int doorPlan;
    const char* key;
    const char* hint;
    const char* next;
  } cases[] = {
      {1000, -5, 0, "N", "YOU HAVEN'T BEEN TO  995", "MANSION NUMBER 990"},
      {1000, 5, 3, "N", "YOU HAVEN'T BEEN TO  1005", "MANSION NUMBER 990"},
      {9999, 5, 1, "S", "YOU HAVEN'T BEEN TO  10004", "MANSION NUMBER 10009"},
      {9999, -5, 2, "E", "YOU HAVEN'T BEEN TO  9994", "MANSION NUMBER 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mansion) + " with the apostle at " + std::to_string(c.offset));
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const int mansion = DrawInRange(r.Next(), 9000, 1000);
      if (mansion != c.mansion || DrawInRange(r.Next(), 11, -5) != c.offset) return false;
      return DrawInRange(r.Next(), 4, 0) == c.doorPlan;
    });
    Harness h;
    h.random.SetState(state);
    h.platform.TypeText("YH");
    h.RunStep([&] { MansionsGame(h.program); });
    EXPECT_EQ(Inside(h, 4), "MANSION NUMBER " + std::to_string(c.mansion));
    EXPECT_EQ(Inside(h, 14), c.hint);
    EXPECT_EQ(h.program.vars.shared.difficulty, c.mansion + c.offset);

    Harness walked;
    walked.random.SetState(state);
    walked.platform.TypeText(std::string("Y") + c.key);
    walked.RunStep([&] { MansionsGame(walked.program); });
    EXPECT_EQ(Inside(walked, 4), c.next);
    EXPECT_EQ(walked.program.vars.mansions.mansionsSeen, 2);
  }
}

// The apostle's draw landing on the start twice in a row is made a third
// time; the first mansion's doors come from the draw after it.
TEST(MansionsSearchEdges, ApostleDrawnOnTheStartTwiceIsDrawnAThirdTime) {
  const std::uint32_t state = FindState([](RandomSource& r) {
    r.Next();
    return DrawInRange(r.Next(), 11, -5) == 0 && DrawInRange(r.Next(), 11, -5) == 0 &&
           DrawInRange(r.Next(), 11, -5) != 0;
  });
  RandomSource model;
  model.SetState(state);
  const int mansion = DrawInRange(model.Next(), 9000, 1000);
  model.Next();
  model.Next();
  const int apostle = mansion + DrawInRange(model.Next(), 11, -5);
  const int doorPlan = DrawInRange(model.Next(), 4, 0);
  Harness h;
  h.random.SetState(state);
  h.platform.TypeText("Y");
  h.RunStep([&] { MansionsGame(h.program); });
  EXPECT_EQ(h.program.vars.shared.difficulty, apostle);
  EXPECT_EQ(h.program.vars.mansions.doorPlan, doorPlan);
  EXPECT_EQ(h.random.State(), model.State());
  EXPECT_EQ(Inside(h, 4), "MANSION NUMBER " + std::to_string(mansion));
}

}  // namespace
}  // namespace kal
