// The random source over every one of its 2^24 states: the draws the games
// make come out the same on every state, however close r x N comes to a
// whole number, and the operations keep what they promise on every state,
// not only on the few that a game from program start meets.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/random_source.h"

namespace kal {
namespace {

constexpr std::uint32_t kStates = 1u << 24;

// A range N of a draw, as a fraction p / q so that the exact integer part of
// s x N / 2^24 can be worked out in whole numbers.
struct Range {
  std::uint64_t p;
  std::uint64_t q;
};

// Every range the nine games draw in: the integers up to 30 (the shrinking
// manna columns, the rod's water chance, the rapture's chance, the lions'
// reseed bias, a church's growth), the fixed ranges of the fields, the widest
// and narrowest band range of Exodus, and the fractional ranges a fraction
// typed as a difficulty gives (a rod level of 16.5, an Exodus difficulty of
// 1.5 and of 2.5, a church growth level of 2.5).
std::vector<Range> GameRanges() {
  std::vector<Range> ranges;
  for (std::uint64_t n = 1; n <= 30; ++n) ranges.push_back({n, 1});
  for (std::uint64_t n : {50, 70, 74, 75, 78, 83, 230, 9000}) ranges.push_back({n, 1});
  for (std::uint64_t p : {5, 29, 169, 175}) ranges.push_back({p, 2});
  return ranges;
}

TEST(RandomSourceSweep, EveryDrawIsTheExactIntegerPartOnEveryState) {
  const std::vector<Range> ranges = GameRanges();
  std::vector<std::uint32_t> highest(ranges.size(), 0);
  std::vector<std::uint32_t> lowest(ranges.size(), ~0u);
  for (std::uint32_t s = 0; s < kStates; ++s) {
    const float r = static_cast<float>(s) / 16777216.0f;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const Range& range = ranges[i];
      const double n = static_cast<double>(range.p) / static_cast<double>(range.q);
      const auto exact = static_cast<std::uint32_t>((s * range.p) / (range.q << 24));
      const int drawn = DrawInRange(r, n, 0);
      if (drawn != static_cast<int>(exact)) {
        FAIL() << "state " << s << ", range " << n << ": drawn " << drawn << ", exact " << exact;
      }
      if (exact > highest[i]) highest[i] = exact;
      if (exact < lowest[i]) lowest[i] = exact;
    }
  }
  // Each range is met from its first value to its last, and never past it:
  // the top state (r just below 1) gives the last value, not N itself.
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const std::uint64_t last = (ranges[i].p + ranges[i].q - 1) / ranges[i].q - 1;
    EXPECT_EQ(lowest[i], 0u) << ranges[i].p << "/" << ranges[i].q;
    EXPECT_EQ(highest[i], last) << ranges[i].p << "/" << ranges[i].q;
  }
}

TEST(RandomSourceSweep, ValueIsTheStateOver2To24WithNoRounding) {
  RandomSource random;
  for (std::uint32_t s = 0; s < kStates; ++s) {
    random.SetState(s);
    const float r = random.NextWithArgument(0);
    ASSERT_EQ(static_cast<double>(r) * 16777216.0, static_cast<double>(s)) << "state " << s;
    ASSERT_EQ(random.State(), s) << "an argument of 0 advanced from state " << s;
  }
}

TEST(RandomSourceSweep, NextWithArgumentOneIsNextOnEveryState) {
  RandomSource a;
  RandomSource b;
  for (std::uint32_t s = 0; s < kStates; ++s) {
    a.SetState(s);
    b.SetState(s);
    ASSERT_EQ(a.NextWithArgument(1), b.Next()) << "state " << s;
    ASSERT_EQ(a.State(), b.State()) << "state " << s;
  }
}

// The low byte runs on its own, so the state a game from the menu starts in,
// 8058LL hexadecimal, can have every low byte: every one of those 256 starts
// is a game a player can meet.
TEST(RandomSourceSweep, LowByteRunsOnItsOwnThroughAll256Values) {
  RandomSource random;
  for (std::uint32_t s = 0; s < kStates; ++s) {
    random.SetState(s);
    random.Next();
    ASSERT_EQ(random.State() & 0xFF, ((s & 0xFF) * 253 + 195) & 0xFF) << "state " << s;
  }
  std::vector<bool> seen(256, false);
  std::uint32_t low = 0;
  for (int i = 0; i < 256; ++i) {
    EXPECT_FALSE(seen[low]) << "low byte " << low << " came round again after " << i;
    seen[low] = true;
    low = (low * 253 + 195) & 0xFF;
  }
  EXPECT_EQ(low, 0u);
}

// The menu's reseed lands on 8058LL from every state, whatever came before.
TEST(RandomSourceSweep, ReseedWith99KeepsOnlyTheLowByteOnEveryState) {
  RandomSource random;
  for (std::uint32_t s = 0; s < kStates; ++s) {
    random.SetState(s);
    random.Reseed(99);
    ASSERT_EQ(random.State(), 0x805800u | (s & 0xFF)) << "state " << s;
  }
}

// Daniel reseeds with whole numbers: the game's number plus what is left of
// a battle roll. The two 16-bit words under the top of a whole number n in
// double format follow from its binary exponent e and its bits below the
// leading one: w3 is (1023 + e) x 16 plus the top 4 of those bits, w2 the
// next 16.
TEST(RandomSourceSweep, ReseedWithEveryWholeNumberADenCanUse) {
  RandomSource random;
  for (std::uint32_t n = 1; n <= 100000; ++n) {
    int e = 0;
    while ((n >> (e + 1)) != 0) ++e;
    const std::uint64_t fraction = static_cast<std::uint64_t>(n - (1u << e)) << (52 - e);
    const std::uint32_t w3 =
        ((1023u + static_cast<std::uint32_t>(e)) << 4) | static_cast<std::uint32_t>(fraction >> 48);
    const std::uint32_t w2 = static_cast<std::uint32_t>(fraction >> 32) & 0xFFFF;
    random.SetState(0xABCDEF);
    random.Reseed(n);
    ASSERT_EQ(random.State(), ((w2 ^ w3) << 8) | 0xEF) << "reseed with " << n;
  }
}

}  // namespace
}  // namespace kal
