// How a typed line reads as a number: blanks skipped anywhere, a sign,
// digits with one point, an E or D exponent, or a whole number in &H hex or
// &O octal; the value rounded once to single precision.
#pragma once

#include <string_view>

namespace kal {

struct ParsedNumber {
  enum class Status { Ok, Invalid, Overflow };
  Status status;
  float value;  // the value rounded once to single precision (0 unless Ok)
};

// Reads a typed entry by the program's number syntax. An empty or blank
// entry is 0; anything but blanks after the number makes it Invalid; a
// value beyond the single-precision range is Overflow.
ParsedNumber ParseNumber(std::string_view entry);

}  // namespace kal
