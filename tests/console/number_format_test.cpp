/*
 * Runs a table of single-precision values through FormatNumber and compares the whole text, so the
 * sign place, the dropped zero before the point and the two-digit exponent are checked along with
 * the digits.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kal {
namespace {

TEST(NumberFormat, PrintsSignPlaceAndAtMostSevenSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Fixed form holds while seven digits or decimal places are enough: 1e-7 needs seven places, but
  // 1.234567e-2 would need eight and takes an exponent.
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5, " 5"},
      {-3, "-3"},
      {10, " 10"},
      {100, " 100"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {2.5f, " 2.5"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {0.1f, " .1"},
      {1.2345678e7f, " 1.234568E+07"},
      {1.2345675e7f, " 1.234568E+07"},  // the eighth digit 5 rounds up
      {1e7f, " 1E+07"},
      {1e6f, " 1000000"},
      {123456.7f, " 123456.7"},
      {1e-7f, " .0000001"},
      {1.2e-7f, " 1.2E-07"},
      {1.234567e-2f, " 1.234567E-02"},
      {9999999.0f, " 9999999"},
      {9999.99951171875f, " 10000"},  // seven nines and a 5 carry to the next power
      {-1.5e-10f, "-1.5E-10"},
      {3.4028235e38f, " 3.402823E+38"},
      {16777216.0f, " 1.677722E+07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

}  // namespace
}  // namespace kal
