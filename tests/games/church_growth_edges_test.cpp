// Church growth at the edges of its draws: the smallest and largest church
// a level starts with, and the smallest and largest growth after a wrong
// guess at the hardest level.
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

// What the draws of a game give: the starting membership, and the growth
// after a first wrong guess (drawn once every starting mark has its place).
struct Church {
  int start = 0;
  int growth = 0;
};
Church Draw(RandomSource& r, int level) {
  Church church;
  church.start = DrawInRange(r.Next(), 50, 50) + level;
  for (int mark = 0; mark < church.start; ++mark) {
    r.Next();
    int row = DrawInRange(r.Next(), 17, 2);
    while (row >= 9 && row <= 11) row = DrawInRange(r.Next(), 17, 2);
  }
  church.growth = DrawInRange(r.Next(), level, 2);
  return church;
}

// Each case names its church by the draws; the player guesses 0 first when
// the growth is wanted, then the membership, which must be right.
TEST(ChurchGrowthEdges, SmallestAndLargestChurchAndGrowth) {
  struct Case {
    int level;
    int start;   // 0: any
    int growth;  // 0: guessed right at once
  } cases[] = {{1, 51, 0}, {1, 100, 0}, {25, 75, 0}, {25, 124, 0}, {25, 0, 2}, {25, 0, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", start " + std::to_string(c.start) + ", growth " +
                 std::to_string(c.growth));
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const Church church = Draw(r, c.level);
      return (c.start == 0 || church.start == c.start) && (c.growth == 0 || church.growth == c.growth);
    });
    RandomSource model;
    model.SetState(state);
    const Church church = Draw(model, c.level);
    const int membership = church.start + (c.growth == 0 ? 0 : church.growth);
    Harness h;
    h.random.SetState(state);
    h.platform.TypeText(std::to_string(c.level) + "\r" + (c.growth == 0 ? "" : "0\r") +
                        std::to_string(membership) + "\r");
    h.RunStep([&] { EXPECT_EQ(ChurchGrowthGame(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(h.Text(22), " " + std::to_string(membership) +
                              " IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN " +
                              std::to_string(c.growth == 0 ? 1 : 2) + " TRIES.");
    // One bell per new member, and one for the right guess.
    EXPECT_EQ(h.platform.Bells(), (c.growth == 0 ? 0 : c.growth) + 1);
  }
}

}  // namespace
}  // namespace kal
