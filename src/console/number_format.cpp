#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kal {

std::string FormatNumber(float value) {
  std::string out = std::signbit(value) && value != 0.0f ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) return out + "0";

  // Sixteen significant digits of the value, then rounded on the eighth
  // digit alone, as the format asks (not on everything behind the seventh).
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 15);
  int exponent = std::atoi(buffer + 18);  // power of ten of the first digit

  std::string seven = digits.substr(0, 7);
  if (digits[7] >= '5') {
    int i = 6;
    while (i >= 0 && seven[i] == '9') seven[i--] = '0';
    if (i < 0) {
      seven = "1000000";
      ++exponent;
    } else {
      ++seven[i];
    }
  }
  while (seven.size() > 1 && seven.back() == '0') seven.pop_back();

  const int k = static_cast<int>(seven.size());
  const int e = exponent - (k - 1);  // power of ten of the last digit
  if (std::abs(e) <= 7 && e + k <= 7) {
    if (e >= 0) return out + seven + std::string(e, '0');
    if (e + k > 0) return out + seven.substr(0, e + k) + "." + seven.substr(e + k);
    return out + "." + std::string(-(e + k), '0') + seven;
  }
  const int x = e + k - 1;
  out += seven[0];
  if (k > 1) out += "." + seven.substr(1);
  std::snprintf(buffer, sizeof buffer, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
  return out + buffer;
}

}  // namespace kal
