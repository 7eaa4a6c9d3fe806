// A position or an index taken from single precision: the nearest whole
// number, a half going to the even one, as the program rounds every such
// value. Worked out here rather than by the C library's rounding, so that
// the blinking menu, which places its cursor twice a pass, calls no
// library but the one it writes with.
#pragma once

#include <cstdint>

namespace kal {

inline int Nearest(float value) {
  // From 2^23 on every single-precision value is whole already.
  if (!(value < 8388608.0f && value > -8388608.0f)) return static_cast<int>(value);
  const auto whole = static_cast<std::int32_t>(value);  // toward zero
  const float part = value - static_cast<float>(whole);  // exact
  if (part > 0.5f || (part == 0.5f && (whole & 1) != 0)) return whole + 1;
  if (part < -0.5f || (part == -0.5f && (whole & 1) != 0)) return whole - 1;
  return whole;
}

}  // namespace kal
