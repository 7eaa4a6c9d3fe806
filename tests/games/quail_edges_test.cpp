// The quail game at the edges of its hiding: a pass that ends on exactly
// fifty quail, one that ends on forty-nine and needs another, and quail in
// the first and the last spot of the field.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::DrawsBetween;
using test::FindState;
using test::Harness;

// The count after each hiding pass from the random source's state, and the
// field the last pass leaves.
struct Hiding {
  std::vector<int> counts;
  std::array<std::array<bool, 11>, 27> quail{};  // [letter 1..26][number 1..10]
};
Hiding Hide(RandomSource& random) {
  Hiding hiding;
  int count = 0;
  while (count < 50) {
    for (int covey = 0; covey < 3; ++covey) {
      const int letter = DrawInRange(random.Next(), 25, 1);
      const int number = DrawInRange(random.Next(), 9, 1);
      for (int l = letter; l <= letter + 1; ++l) {
        for (int n = number; n <= number + 1; ++n) hiding.quail[l][n] = true;
      }
    }
    count = 0;
    for (int l = 1; l <= 26; ++l) {
      for (int n = 1; n <= 10; ++n) count += hiding.quail[l][n];
    }
    hiding.counts.push_back(count);
  }
  return hiding;
}

// Hides from `state` and waits at the field for the first guess, with
// `keys` typed after the "Y".
void HideAndPlay(Harness& h, std::uint32_t state, const std::string& keys) {
  h.random.SetState(state);
  h.platform.TypeText("Y" + keys);
  h.RunStep([&] { QuailGame(h.program); });
}

// Fifty is enough: a pass that reaches it exactly is the last. Forty-nine
// is not: another pass of three coveys follows, which can bring the count
// up to 61. Each pass draws six times.
TEST(QuailHidingEdges, FiftyQuailEndTheHidingFortyNineDoNot) {
  // The first states with each of these hidings (the last one is rare, so
  // it is kept here rather than searched for on every run).
  struct Case {
    const char* what;
    std::uint32_t state;
    std::function<bool(const std::vector<int>&)> counts;
  } cases[] = {
      {"50 after the fifth pass", 0x000001,
       [](const std::vector<int>& c) { return c.size() == 5 && c.back() == 50; }},
      {"49 after the fifth pass", 0x000024,
       [](const std::vector<int>& c) { return c.size() == 6 && c[4] == 49; }},
      {"50 after a later pass, 49 before it", 0x384f5d,
       [](const std::vector<int>& c) { return c.size() >= 7 && c.back() == 50 && c[c.size() - 2] == 49; }},
      // Forty-nine and twelve more on cells of their own: the most a game
      // can hide.
      {"61", 0x000027, [](const std::vector<int>& c) { return c.back() == 61 && c[c.size() - 2] == 49; }},
      // The most passes any start of the random source needs.
      {"8 passes", 0x062a10, [](const std::vector<int>& c) { return c.size() == 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t state = c.state;
    RandomSource model;
    model.SetState(state);
    const std::vector<int> counts = Hide(model).counts;
    ASSERT_TRUE(c.counts(counts));
    Harness h;
    HideAndPlay(h, state, "");
    EXPECT_EQ(h.Text(22), "FIND " + std::to_string(counts.back()) + " HIDING QUAIL HORIZONAL? (A-Z)");
    EXPECT_EQ(DrawsBetween(state, h.random.State()), 6 * static_cast<int>(counts.size()));
  }
}

// A covey in the first corner and one in the last: A1 shows on row 2,
// column 13; Z0 (the tenth number) on row 20, column 63, the field's last
// column and row. Both are found with a bell and a "V".
TEST(QuailFieldEdges, QuailInTheFirstAndLastSpotAreFound) {
  const std::uint32_t state = FindState([](RandomSource& r) {
    const Hiding hiding = Hide(r);
    return hiding.quail[1][1] && hiding.quail[26][10];
  });
  RandomSource model;
  model.SetState(state);
  const int hidden = Hide(model).counts.back();
  Harness h;
  HideAndPlay(h, state, "a1z0");
  EXPECT_EQ(h.platform.Bells(), 2);
  EXPECT_EQ(h.Row(2)[13], 'V');
  EXPECT_EQ(h.Row(20)[63], 'V');
  EXPECT_EQ(h.Row(20).substr(61, 6), "/ V  0");
  EXPECT_EQ(h.program.vars.grid[1][1], 2);
  EXPECT_EQ(h.program.vars.grid[26][10], 2);
  EXPECT_EQ(h.Text(22), "FIND " + std::to_string(hidden - 2) + " HIDING QUAIL HORIZONAL? (A-Z)");
}

}  // namespace
}  // namespace kal
