/*
 * Pins the random source to known states and draws. The state is a 24-bit number, a draw is that
 * state over 2^24, and a reseed replaces the upper two bytes while the lowest carries over. The
 * expected numbers depend on the calls made before them, so the tests build fresh sources.
 */
#include "console/random_source.h"

#include <gtest/gtest.h>

namespace kal {
namespace {

TEST(RandomSource, FirstValuesFromTheInitialState) {
  RandomSource random;
  EXPECT_EQ(random.State(), 327680u);
  const double values[] = {0.7055475115776062, 0.5334240198135376, 0.5795186161994934};
  const unsigned states[] = {11837123, 8949370, 9722709};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(random.Next(), static_cast<float>(values[i]));
    EXPECT_EQ(random.State(), states[i]);
  }
}

TEST(RandomSource, ReseedWith99AtProgramStartGivesTheMenusSequence) {
  RandomSource random;
  random.Reseed(99);
  // 99.0 is 4058 C000 0000 0000 in double format, and 4058 xor C000 is 8058; the low byte 00 comes
  // from the initial state 050000.
  EXPECT_EQ(random.State(), 0x805800u);
  const double values[] = {0.6351129412651062, 0.6197277307510376, 0.6956074833869934, 0.816295862197876,
                           0.09674781560897827};
  const int draws[] = {7, 7, 7, 9, 1};
  for (int i = 0; i < 5; ++i) {
    const float r = random.Next();
    EXPECT_EQ(r, static_cast<float>(values[i]));
    EXPECT_EQ(DrawInRange(r, 10, 1), draws[i]);
  }
}

TEST(RandomSource, ReseedKeepsTheLowByte) {
  RandomSource random;
  random.Next();
  // The draw before left C3 in the low byte (11837123 is B49EC3), and the reseeds below keep it.
  random.Reseed(99);
  EXPECT_EQ(random.State(), 0x8058C3u);
  random.Reseed(99);
  EXPECT_EQ(random.State(), 0x8058C3u);
  random.Reseed(9);  // 9.0 is 4022 0000 0000 0000: middle and high bytes 4022
  EXPECT_EQ(random.State(), 0x4022C3u);
}

TEST(RandomSource, NextWithArgument) {
  RandomSource a, b;
  EXPECT_EQ(a.NextWithArgument(1), b.Next());
  const float current = a.NextWithArgument(0);
  EXPECT_EQ(current, static_cast<float>(a.State()) / 16777216.0f);
  EXPECT_EQ(a.NextWithArgument(0), current);
  EXPECT_EQ(a.State(), b.State());
  // -1 is BF80 0000: low three bytes 800000 plus top byte BF, then one advance.
  RandomSource c;
  c.NextWithArgument(-1);
  RandomSource d;
  d.SetState(0x8000BF);
  d.Next();
  EXPECT_EQ(c.State(), d.State());
}

TEST(RandomSource, FullPeriodNeverOneAndZeroOnlyAtStateZero) {
  RandomSource random;
  for (long i = 0; i < (1L << 24); ++i) {
    const float r = random.Next();
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(r == 0.0f, random.State() == 0u);
    // Only the last draw may return to the initial state, which makes the cycle exactly 2^24
    // states long.
    if (i + 1 < (1L << 24)) {
      ASSERT_NE(random.State(), RandomSource::kInitialState);
    }
  }
  EXPECT_EQ(random.State(), RandomSource::kInitialState);
}

TEST(RandomSource, DrawsAreTheIntegerPartOfTheExactProduct) {
  for (unsigned s : {0u, 1u, 8411136u, 16777215u, 12345678u}) {
    const float r = static_cast<float>(s) / 16777216.0f;
    for (int n : {9, 10, 19, 25, 78}) {
      // For s = 16777215 and n = 10 the shifted product is 9, so the draw is 10 and not 11.
      EXPECT_EQ(DrawInRange(r, n, 1), static_cast<int>((static_cast<unsigned long long>(s) * n) >> 24) + 1);
    }
  }
}

}  // namespace
}  // namespace kal
