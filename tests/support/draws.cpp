/*
 * Searches and counts random source states by brute force, so a test can pick a start whose draws
 * it knows.
 */
#include "support/draws.h"

#include <gtest/gtest.h>

namespace kal::test {

std::uint32_t FindState(const std::function<bool(RandomSource&)>& wanted) {
  for (std::uint32_t s = 0; s < (1u << 24); ++s) {
    RandomSource random;
    random.SetState(s);
    if (wanted(random)) return s;
  }
  ADD_FAILURE() << "no such state";
  return 0;
}

int DrawsBetween(std::uint32_t from, std::uint32_t to) {
  RandomSource random;
  random.SetState(from);
  for (int n = 0; n < 1000; ++n) {
    // Checked before drawing, so equal states give 0.
    if (random.State() == to) return n;
    random.Next();
  }
  return -1;
}

}  // namespace kal::test
