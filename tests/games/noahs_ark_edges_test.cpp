// Noah's ark at the edges of its race draws: the top and the bottom
// elephant reaching the ark first and second, and a race in which no
// finished elephant is ever drawn again.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::FindState;
using test::Harness;

// The order of arrival at the ark, and how often a finished elephant was
// drawn again.
struct Race {
  std::vector<int> arrivals;
  int redraws = 0;
  std::uint32_t endState = 0;
};
Race RunRace(RandomSource& random) {
  std::array<int, 11> column{};
  Race race;
  while (race.arrivals.size() < 2) {
    int elephant = DrawInRange(random.Next(), 10, 1);
    while (column[elephant] == 71) {
      ++race.redraws;
      elephant = DrawInRange(random.Next(), 10, 1);
    }
    if (++column[elephant] == 71) race.arrivals.push_back(elephant);
  }
  race.endState = random.State();
  return race;
}

// Elephant 1 runs on row 2, the ark's top row, and elephant 10 on row 20,
// its bottom row: arriving, each picture covers the ark's bar on its row
// and nothing else.
TEST(NoahsArkRaceEdges, TopAndBottomElephantsReachTheArk) {
  struct Case {
    std::vector<int> arrivals;
    bool redrawn;
    const char* guesses;
    const char* result;
  } cases[] = {
      {{1, 10}, false, "1\r10\r", "YOU GUESSED ELEPHANTS 1 AND 10 CORRECTLY!!!"},
      {{10, 1}, true, "2\r1\r", "YOU GUESSED ELEPHANT 1 CORRECTLY!"},
      {{1, 10}, true, "1\r2\r", "YOU GUESSED ELEPHANT 1 CORRECTLY!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guesses);
    const std::uint32_t state = FindState([&](RandomSource& r) {
      const Race race = RunRace(r);
      return race.arrivals == c.arrivals && (race.redraws > 0) == c.redrawn;
    });
    RandomSource model;
    model.SetState(state);
    const Race race = RunRace(model);
    Harness h;
    h.random.SetState(state);
    h.platform.TypeText(c.guesses);
    h.RunStep([&] { EXPECT_EQ(NoahsArkGame(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(h.Text(22), std::string(19, ' ') + c.result);
    for (int row : {2, 20}) EXPECT_EQ(h.Row(row).substr(70, 10), "...../xx? ") << "row " << row;
    // The rows between the elephants keep their bars.
    for (int row = 3; row <= 19; row += 2) EXPECT_EQ(h.Row(row)[78], '|') << "row " << row;
    EXPECT_EQ(h.Row(21)[78], ' ');
    // One draw per step, and one more for each finished elephant drawn.
    EXPECT_EQ(h.random.State(), race.endState);
  }
}

}  // namespace
}  // namespace kal
