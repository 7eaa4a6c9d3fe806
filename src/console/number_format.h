// The number format of every number the program shows.
#pragma once

#include <string>

namespace kal {

// A sign place (" " or "-"), then at most 7 significant digits in fixed or
// exponent form; without the trailing space that printing adds.
std::string FormatNumber(float value);

}  // namespace kal
