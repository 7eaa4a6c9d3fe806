// Daniel's dens over every start a visit can have. The game reseeds with 9
// on entry, so a visit depends only on the low byte of the random state at
// entry (256 values, all of which the menu can hand over) and on the battle
// roll Exodus may have left (0 to 5). Every den is placed by attempts
// that reseed and try again until they find an empty cell; these
// tests make sure that every one of those starts places its dens, and how.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using Event = test::ScriptedPlatform::Event;

// The den as its pieces are placed, for knowing in advance how many
// attempts a placement takes and where it leaves the random source.
struct Placement {
  int attempts = 0;
  bool finished = false;
};

// Places one den from `random` as the game does, giving up after `limit`
// attempts: a placement that could not finish would hang the game.
Placement PlaceDen(RandomSource& random, float& seedBias, float game, int limit) {
  std::array<std::array<bool, 11>, 21> taken{};
  for (int column = 1; column <= 20; ++column) {
    for (int row = 1; row <= 10; ++row) {
      taken[column][row] = row == 1 || row == 10 || column == 1 || column == 20;
    }
  }
  Placement placement;
  for (int piece = 1; piece <= 21; ++piece) {
    int row = 0;
    int column = 0;
    do {
      if (++placement.attempts > limit) return placement;
      row = DrawInRange(random.Next(), 8, 2);
      seedBias = static_cast<float>(DrawInRange(random.Next(), seedBias, 0));
      random.Reseed(seedBias + game);
      column = DrawInRange(random.Next(), 18, 2);
    } while (taken[column][row]);
    taken[column][row] = true;
  }
  placement.finished = true;
  return placement;
}

// What a start of a visit gives: the den of each game as the player meets
// it at the first move prompt, and the random state there.
struct Den {
  std::array<std::array<float, 11>, 21> cells{};
  std::vector<std::pair<int, int>> pieces;  // den (row, column) of pieces 1 to 21
  std::uint32_t randomState = 0;
};

// A visit entered with the random source at `entryState` and `seedBias`
// left in the shared storage; each game is given up at once with "0".
std::vector<Den> VisitGivingUp(std::uint32_t entryState, float seedBias, int games) {
  Harness h;
  h.random.SetState(entryState);
  h.program.vars.shared.battleRoll = seedBias;
  std::vector<Den> dens;
  h.platform.onEvent = [&](const Screen&, const Event& e) {
    if (e.kind != Event::Kind::Wait || h.Text(20) != "TELL DANIEL WHICH WAY TO MOVE") return;
    Den den;
    const DanielVars& d = h.program.vars.daniel;
    for (int column = 1; column <= 20; ++column) {
      for (int row = 1; row <= 10; ++row) den.cells[column][row] = h.program.vars.grid[column][row];
    }
    for (int k = 1; k <= 21; ++k) den.pieces.emplace_back(d.pieceRow[k], d.pieceColumn[k]);
    den.randomState = h.random.State();
    dens.push_back(den);
  };
  for (int game = 0; game < games; ++game) h.platform.TypeText("Y0");
  h.platform.TypeText("N");
  h.RunStep([&] { DanielGame(h.program); });
  return dens;
}

// The den as a player sees it is sound: the ring all pits; inside it five
// lions, Daniel and fifteen pits on the cells the pieces record, each piece
// on a cell of its own (Daniel's cell has been lifted for his move).
void ExpectSoundDen(const Den& den, const std::string& where) {
  SCOPED_TRACE(where);
  for (int column = 1; column <= 20; ++column) {
    for (int row = 1; row <= 10; ++row) {
      if (row == 1 || row == 10 || column == 1 || column == 20) {
        ASSERT_EQ(den.cells[column][row], 1) << "ring cell " << row << "," << column;
      }
    }
  }
  ASSERT_EQ(den.pieces.size(), 21u);
  int inner = 0;
  for (int column = 2; column <= 19; ++column) {
    for (int row = 2; row <= 9; ++row) inner += den.cells[column][row] != 0;
  }
  ASSERT_EQ(inner, 20) << "five lions and fifteen pits, Daniel lifted";
  for (std::size_t k = 0; k < 21; ++k) {
    const auto [row, column] = den.pieces[k];
    ASSERT_TRUE(row >= 2 && row <= 9 && column >= 2 && column <= 19) << "piece " << k + 1;
    const float expected = k < 5 ? 2 : k == 5 ? 0 : 1;
    ASSERT_EQ(den.cells[column][row], expected) << "piece " << k + 1;
    for (std::size_t j = 0; j < k; ++j) {
      ASSERT_NE(den.pieces[j], den.pieces[k]) << "pieces " << j + 1 << ", " << k + 1;
    }
  }
}

// Every start of a visit, played for three games of the den: each den is
// sound and takes the attempts the placement predicts (the random state at
// the move prompt says how many draws were made).
TEST(DanielEveryVisit, FirstThreeDensOfEveryStartArePlacedOnFreeInnerCells) {
  int mostAttempts = 0;
  for (std::uint32_t low = 0; low < 256; ++low) {
    for (int bias = 0; bias <= 5; ++bias) {
      // The high bytes at entry do not matter: the entry reseeds them.
      const std::uint32_t entry = 0x123400 | low;
      RandomSource model;
      model.SetState(0x402200 | low);
      float modelBias = static_cast<float>(bias);
      std::vector<std::uint32_t> expectedStates;
      for (int game = 1; game <= 3; ++game) {
        const Placement placement = PlaceDen(model, modelBias, static_cast<float>(game), 1000);
        ASSERT_TRUE(placement.finished) << "low byte " << low << ", bias " << bias << ", game " << game;
        if (placement.attempts > mostAttempts) mostAttempts = placement.attempts;
        expectedStates.push_back(model.State());
      }
      const std::vector<Den> dens = VisitGivingUp(entry, static_cast<float>(bias), 3);
      const std::string where = "low byte " + std::to_string(low) + ", bias " + std::to_string(bias);
      ASSERT_EQ(dens.size(), 3u) << where;
      for (int game = 0; game < 3; ++game) {
        ExpectSoundDen(dens[game], where + ", game " + std::to_string(game + 1));
        ASSERT_EQ(dens[game].randomState, expectedStates[game]) << where << ", game " << game + 1;
      }
    }
  }
  // The longest placement of these: the left-over bias costs extra attempts.
  EXPECT_EQ(mostAttempts, 27);
}

// The den a visit started from entry low byte 59 hexadecimal with a battle
// roll of 2 left behind: the longest first placement of all starts, six
// attempts repeated.
TEST(DanielEveryVisit, LongestFirstPlacementTakesTwentySevenAttempts) {
  RandomSource model;
  model.SetState(0x402259);
  float bias = 2;
  EXPECT_EQ(PlaceDen(model, bias, 1, 1000).attempts, 27);
  const std::vector<Den> dens = VisitGivingUp(0x805859, 2, 1);
  ASSERT_EQ(dens.size(), 1u);
  ExpectSoundDen(dens[0], "entry 805859");
  EXPECT_EQ(dens[0].randomState, model.State());
}

// A visit may go on for as long as the player likes; no den of the first
// thousand games of any start leaves the placement trying for ever.
TEST(DanielEveryVisit, LongVisitsFromEveryStartAlwaysPlaceTheirDens) {
  int mostAttempts = 0;
  for (std::uint32_t low = 0; low < 256; ++low) {
    for (int bias = 0; bias <= 5; ++bias) {
      RandomSource model;
      model.SetState(0x402200 | low);
      float modelBias = static_cast<float>(bias);
      for (int game = 1; game <= 1000; ++game) {
        const Placement placement = PlaceDen(model, modelBias, static_cast<float>(game), 1000);
        ASSERT_TRUE(placement.finished) << "low byte " << low << ", bias " << bias << ", game " << game;
        if (placement.attempts > mostAttempts) mostAttempts = placement.attempts;
      }
    }
  }
  EXPECT_EQ(mostAttempts, 27);
}

}  // namespace
}  // namespace kal
