#include "console/number_syntax.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace kal {
namespace {

using Status = ParsedNumber::Status;

struct NumberCase {
  const char* entry;
  float value;
};

// Entries that read as numbers, with the single-precision value expected:
// each literal below is itself rounded once from its decimal digits.
const NumberCase kAccepted[] = {
    {"", 0.0f},
    {"   ", 0.0f},
    {" \t ", 0.0f},
    {"7", 7.0f},
    {"  7  ", 7.0f},
    {"\t7\t", 7.0f},
    {"1 000", 1000.0f},
    {"1 2", 12.0f},
    {"- 3", -3.0f},
    {"+5", 5.0f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"-.25", -0.25f},
    {"2.5", 2.5f},
    {"0.1", 0.1f},
    {"1E3", 1000.0f},
    {"2.5e-2", 0.025f},
    {"1D2", 100.0f},
    {"1d2", 100.0f},
    {"-2E1", -20.0f},
    {"1E+2", 100.0f},
    {"1 E - 2", 0.01f},
    {". 5", 0.5f},
    {"1E+05", 100000.0f},
    {"1 E 3", 1000.0f},
    {"3.14159265358979", 3.14159265358979f},
    {"0000000000000000000000000000000000000042", 42.0f},
    {"123456789012345678901234567890.1234567890", 123456789012345678901234567890.1234567890f},
    {"123456789012345678901234567890123456789", 123456789012345678901234567890123456789.0f},
    {".0000000000000000000000000000000000000001", 1e-40f},
    {"1E38", 1e38f},
    {"3.4028235E38", FLT_MAX},
    {"3.40282356E38", FLT_MAX},                            // past the largest float, but rounds to it
    {"340282356779733661637539395458142568447", FLT_MAX},  // just below the rounding edge
    {"1E-50", 0.0f},
    {"-1E-50", 0.0f},
    {"-0", 0.0f},
    {"0E99999999999999999999", 0.0f},
    {"&H1F", 31.0f},
    {"&h1f", 31.0f},
    {"&HFFFFFF", 16777215.0f},
    {"&H1000001", 16777216.0f},  // 2^24 + 1 rounds to the even neighbour
    {"&O17", 15.0f},
    {"&o17", 15.0f},
    {"&17", 15.0f},
    {"  &H10  ", 16.0f},
    {"&O77777777", 16777215.0f},
};

TEST(NumberSyntaxTest, AcceptedEntriesGiveTheirValue) {
  for (const auto& c : kAccepted) {
    const ParsedNumber parsed = ParseNumber(c.entry);
    EXPECT_EQ(parsed.status, Status::Ok) << '"' << c.entry << '"';
    EXPECT_EQ(parsed.value, c.value) << '"' << c.entry << '"';
    if (c.value == 0.0f) {
      EXPECT_FALSE(std::signbit(parsed.value)) << '"' << c.entry << '"' << " is a minus zero";
    }
  }
}

TEST(NumberSyntaxTest, AllDigitsAreRoundedOnce) {
  // Halfway between 1 and the next float is 1 + 2^-24; anything above it
  // rounds up. A detour through double would lose the final digit 1 and
  // land on the tie, which rounds down to 1.
  const std::string justAboveHalfway = "1.000000059604644775390625000000001";
  EXPECT_EQ(ParseNumber(justAboveHalfway).value, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(ParseNumber("1.000000059604644775390625").value, 1.0f);  // the tie: to even
}

TEST(NumberSyntaxTest, EntriesThatAreNoNumberAreInvalid) {
  const char* const kRefused[] = {
      "abc",
      "7x",
      "7,8",
      "1.2.3",
      "1E2E3",
      "--5",
      "5-",
      "+-5",
      ".",
      "+",
      "-",
      "-.",
      "E5",
      ".E5",
      "1E2.5",
      // The exponent is a letter, a sign and digits: a letter or a sign
      // without digits is left over after the number.
      "1E",
      "5e",
      "2D",
      "2d",
      "1E+",
      "1E-",
      "1E ",
      "1 E",
      ".5E-",
      "1EE3",
      "1E+-3",
      "&",
      "&H",
      "&O",
      "&8",
      "&H1G",
      "& H1F",
      "&H 1F",
      "&H1 F",
      "-&H10",
      "&O18",
      "\x01"
      "5",
  };
  for (const char* entry : kRefused) {
    const ParsedNumber parsed = ParseNumber(entry);
    EXPECT_EQ(parsed.status, Status::Invalid) << '"' << entry << '"';
    EXPECT_EQ(parsed.value, 0.0f) << '"' << entry << '"';
  }
}

TEST(NumberSyntaxTest, NumbersBeyondSinglePrecisionOverflow) {
  const char* const kTooLarge[] = {
      "1E39", "-1E39", "3.4028236E38", "3.5E38",
      // The tie between the largest float and 2^128 rounds to the even side,
      // which is past the range.
      "340282356779733661637539395458142568448", "1E99999999999999999999",
      "1234567890123456789012345678901234567890",  // forty digits, past 3.4E38
      "&H1"
      "00000000000000000000000000000000",  // 2^128
  };
  for (const char* entry : kTooLarge) {
    const ParsedNumber parsed = ParseNumber(entry);
    EXPECT_EQ(parsed.status, Status::Overflow) << '"' << entry << '"';
    EXPECT_EQ(parsed.value, 0.0f) << '"' << entry << '"';
  }
}

}  // namespace
}  // namespace kal
