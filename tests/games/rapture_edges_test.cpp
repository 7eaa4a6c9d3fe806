// The rapture game at the edges of its draws: the rapture on the first and
// the last opportunity its chance can bring it, a person on the first and
// the last place one can stand, and the scenery's lowest, rightmost shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::FindState;
using test::Harness;

constexpr int kSceneryDraws = 75 * 3;

// Skips the scenery's draws and the first person's.
void SkipToTheFirstGuess(RandomSource& r) {
  for (int i = 0; i < kSceneryDraws + 2; ++i) r.Next();
}

// A person's place as the game draws it: the column, then the row.
struct Place {
  int row;
  int column;
};
Place DrawPlace(RandomSource& r) {
  const int column = DrawInRange(r.Next(), 74, 1);
  return {DrawInRange(r.Next(), 18, 1), column};
}

// The first state whose field puts its first person at (row, column).
std::uint32_t StateForFirstPerson(int row, int column) {
  return FindState([&](RandomSource& r) {
    for (int i = 0; i < kSceneryDraws; ++i) r.Next();
    const Place place = DrawPlace(r);
    return place.column == column && place.row == row;
  });
}

// The chance draws of `misses` misses in a row from the start of a field:
// a miss draws once, and every second one moves the person (two draws).
std::vector<int> ChanceDraws(RandomSource& r, int misses) {
  SkipToTheFirstGuess(r);
  std::vector<int> draws;
  for (int n = 1; n <= misses; ++n) {
    draws.push_back(DrawInRange(r.Next(), 31 - n, 0));
    if (n % 2 == 0) {
      r.Next();
      r.Next();
    }
  }
  return draws;
}

// Misses on row S, where no person stands, until the game ends; returns the
// opportunities the tally counts.
int MissUntilTheRapture(std::uint32_t state) {
  Harness h;
  h.random.SetState(state);
  h.platform.Type("Y");
  for (int n = 1; n <= 30; ++n) h.platform.TypeText("S" + std::to_string(n) + "\r");
  EXPECT_EQ(h.RunStep([&] { EXPECT_EQ(RaptureGame(h.program), ShellStep::PlayAgain); }).ending,
            Harness::Ending::Exited);
  const int opportunities = static_cast<int>(h.program.vars.rapture.opportunities);
  EXPECT_EQ(h.Text(10), "AND WITNESSED FOR CHRIST TO 0 PEOPLE OUT OF " + std::to_string(opportunities) +
                            " OPPORTUNITIES.");
  return opportunities;
}

// A chance draw of 1 on the ninth miss does nothing; on the tenth it brings
// the rapture, the first opportunity it can. On the twenty-ninth the chance
// is one in two, the last one: a 1 brings the rapture there, a 0 leaves it
// to the thirtieth, which always brings it.
TEST(RaptureChanceEdges, FirstAndLastOpportunityTheChanceCanBringIt) {
  struct Case {
    const char* what;
    std::function<bool(const std::vector<int>&)> draws;
    int opportunities;
  } cases[] = {
      {"1 on the ninth and tenth", [](const std::vector<int>& d) { return d[8] == 1 && d[9] == 1; }, 10},
      {"1 first on the twenty-ninth",
       [](const std::vector<int>& d) {
         for (int n = 10; n <= 28; ++n) {
           if (d[n - 1] == 1) return false;
         }
         return d[28] == 1;
       },
       29},
      {"0 on the twenty-ninth, no 1 before",
       [](const std::vector<int>& d) {
         for (int n = 10; n <= 29; ++n) {
           if (d[n - 1] == 1) return false;
         }
         return true;
       },
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t state = FindState([&](RandomSource& r) { return c.draws(ChanceDraws(r, 30)); });
    EXPECT_EQ(MissUntilTheRapture(state), c.opportunities);
  }
}

// A person stands in rows A to R and columns 1 to 74: both corners of that
// range can be hit, with the bell twice and a "Y" left in place.
TEST(RapturePersonEdges, PersonInTheFirstAndLastPlaceIsHit) {
  struct Case {
    int row;
    int column;
    const char* keys;
  } cases[] = {{1, 1, "A1\r"}, {18, 74, "R74\r"}, {18, 1, "r01\r"}, {1, 74, "a74\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::uint32_t state = StateForFirstPerson(c.row, c.column);
    Harness h;
    h.random.SetState(state);
    h.platform.Type("Y");
    h.platform.TypeText(c.keys);
    h.RunStep([&] { RaptureGame(h.program); });
    EXPECT_EQ(h.program.vars.rapture.witnessed, 1);
    EXPECT_EQ(h.platform.Bells(), 2);
    EXPECT_EQ(h.Row(c.row)[c.column], 'Y');
    EXPECT_EQ(h.Row(c.row)[0], '|');
    EXPECT_EQ(h.Row(c.row)[76], '|');
  }
}

// The shapes drawn at the last column, 69: nine dashes reach column 77,
// past the frame's bar at 76; kind 4 from row 14 lies on row 19, the lowest
// row inside the frame; the bars of kind 1 stand in column 74.
TEST(RaptureSceneryEdges, ShapesAtTheLastColumnAndRowReachPastTheFrame) {
  struct Case {
    int kind;
    int top;
  } cases[] = {{0, 0}, {4, 14}, {1, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " from row " + std::to_string(c.top));
    // The last shape of the field, so that no later one covers it.
    const std::uint32_t state = FindState([&](RandomSource& r) {
      for (int i = 0; i < kSceneryDraws - 3; ++i) r.Next();
      const int kind = DrawInRange(r.Next(), 5, 0);
      const int column = DrawInRange(r.Next(), 70, 0);
      return kind == c.kind && column == 69 && DrawInRange(r.Next(), 15, 0) == c.top;
    });
    Harness h;
    h.random.SetState(state);
    h.platform.Type("Y");
    h.RunStep([&] { RaptureGame(h.program); });
    if (c.kind == 1) {
      EXPECT_EQ(h.Row(c.top).substr(69, 5), "-----");
      for (int row = c.top; row <= c.top + 5; ++row) EXPECT_EQ(h.Row(row)[74], '|') << "row " << row;
      continue;
    }
    const int row = c.kind == 4 ? c.top + 5 : c.top;
    // On row 0 the frame covers everything but the dashes past it.
    EXPECT_EQ(h.Row(row).substr(69, 9), row == 0 ? std::string(9, '-') : "-------|-");
    EXPECT_EQ(h.Row(row)[78], ' ');
  }
}

// A column with a fraction never names the person's place, whatever row
// the person was drawn on. The cell code row x 75 + column is a single:
// from row N on (codes of 1024 and more) a fraction below 1/16384 is lost
// in it, so "N1.00005" and "R1.00005" land on the codes of N1 and R1; they
// must miss all the same, as "A1.00005" does.
TEST(RapturePersonEdges, FractionalColumnMissesOnEveryRow) {
  for (int row : {1, 14, 18}) {
    SCOPED_TRACE("person in row " + std::to_string(row) + ", column 1");
    const std::uint32_t state = StateForFirstPerson(row, 1);
    Harness h;
    h.random.SetState(state);
    h.platform.Type("Y");
    h.platform.TypeText(std::string(1, static_cast<char>('A' + row - 1)) + "1.00005\r");
    h.RunStep([&] { RaptureGame(h.program); });
    EXPECT_EQ(h.program.vars.rapture.opportunities, 1);
    EXPECT_EQ(h.program.vars.rapture.witnessed, 0);
    EXPECT_EQ(h.platform.Bells(), 0);
  }
}

// A person who moves after a second miss elsewhere on the field leaves a
// blank where it stood. A fractional column is also a miss, and its "T" is
// drawn where the column rounds to, on the person's own "P"; the blank of
// the move then takes that "T" away with the "P". From row N on the cell
// code of "N1.00005" is that of N1 (see above), so only the whole-column
// rule keeps this second miss from passing for a hit that leaves the mark.
// The "T" of the first miss, on row S, stays in every case.
TEST(RapturePersonEdges, SecondMissMovesThePersonAndBlanksItsOldPlace) {
  struct Case {
    int row;
    const char* secondMiss;
    int markColumn;  // where the second miss's "T" stays, 0 when blanked
  } cases[] = {{1, "S2\r", 2}, {1, "A1.00005\r", 0}, {14, "N1.00005\r", 0}, {18, "R1.00005\r", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondMiss);
    // The first person in column 1 of the row, and a new place elsewhere
    // after the two misses' chance draws.
    const std::uint32_t state = FindState([&](RandomSource& r) {
      for (int i = 0; i < kSceneryDraws; ++i) r.Next();
      const Place first = DrawPlace(r);
      if (first.column != 1 || first.row != c.row) return false;
      r.Next();
      r.Next();
      const Place next = DrawPlace(r);
      return next.column != 1 || next.row != c.row;
    });
    Harness h;
    h.random.SetState(state);
    h.platform.Type("Y");
    h.platform.TypeText("S75\r");
    h.platform.TypeText(c.secondMiss);
    h.RunStep([&] { RaptureGame(h.program); });
    const RaptureVars& v = h.program.vars.rapture;
    EXPECT_EQ(v.opportunities, 2);
    EXPECT_EQ(v.witnessed, 0);
    EXPECT_EQ(v.missesOnPerson, 0);
    EXPECT_EQ(h.platform.Bells(), 0);
    ASSERT_NE(v.personCell, c.row * 75 + 1);
    EXPECT_EQ(h.Row(v.personRow)[v.personColumn], 'P');
    EXPECT_EQ(h.Row(c.row)[1], ' ');
    EXPECT_EQ(h.Row(19)[75], 'T');
    if (c.markColumn != 0) {
      EXPECT_EQ(h.Row(19)[c.markColumn], 'T');
    }
  }
}

}  // namespace
}  // namespace kal
