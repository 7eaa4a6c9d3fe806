/*
 * Steps or reseeds one 24-bit state and scales the fractions drawn from it to integers.
 */
#include "console/random_source.h"

#include <cmath>
#include <cstring>

#include "console/hot.h"

namespace kal {

float RandomSource::Next() {
  // Unsigned wrap at 32 bits leaves the low 24 intact.
  state_ = (state_ * 16598013u + 12820163u) & kMask;
  return Value();
}

float RandomSource::NextWithArgument(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if ((bits >> 16) == 0) return Value();
  if (x < 0) state_ = ((bits & kMask) + (bits >> 24)) & kMask;
  return Next();
}

KAL_HOT void RandomSource::Reseed(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint32_t w2 = (bits >> 32) & 0xFFFF;
  const std::uint32_t w3 = (bits >> 48) & 0xFFFF;
  // The low byte survives, so the same d can give different sequences after different draws.
  state_ = ((w2 ^ w3) << 8) | (state_ & 0xFF);
}

int DrawInRange(float r, double n, int offset) {
  return static_cast<int>(std::floor(static_cast<double>(r) * n)) + offset;
}

}  // namespace kal
