#include "console/number_syntax.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kal {

namespace {

using Status = ParsedNumber::Status;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

ParsedNumber Invalid() { return {Status::Invalid, 0.0f}; }

// Rounds an exact value written as text to single precision in one step.
// The text never holds a decimal point, so the C locale's choice of point
// cannot change how it reads.
ParsedNumber Round(const std::string& exact) {
  const float value = std::strtof(exact.c_str(), nullptr);
  if (std::isinf(value)) return {Status::Overflow, 0.0f};
  // A typed minus zero, or a tiny negative number that rounds away, is
  // the number 0.
  if (value == 0.0f) return {Status::Ok, 0.0f};
  return {Status::Ok, value};
}

// The whole-number forms, read without skipping blanks inside them:
// `text` starts just after the ampersand.
ParsedNumber ParseAmpersandForm(std::string_view text) {
  std::size_t i = 0;
  std::string hex;  // the value's hexadecimal digits, the form strtof rounds
  if (i < text.size() && Upper(text[i]) == 'H') {
    ++i;
    while (i < text.size() && HexDigitValue(text[i]) >= 0) hex += text[i++];
  } else {
    if (i < text.size() && Upper(text[i]) == 'O') ++i;
    // Three bits per octal digit, regrouped into hexadecimal digits from
    // the right so that a number of any length keeps all its digits.
    std::string bits;
    while (i < text.size() && IsOctalDigit(text[i])) {
      const int d = text[i++] - '0';
      bits += (d & 4) ? '1' : '0';
      bits += (d & 2) ? '1' : '0';
      bits += (d & 1) ? '1' : '0';
    }
    if (bits.empty()) return Invalid();
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    for (std::size_t b = 0; b < bits.size(); b += 4) {
      const int nibble =
          (bits[b] - '0') * 8 + (bits[b + 1] - '0') * 4 + (bits[b + 2] - '0') * 2 + (bits[b + 3] - '0');
      hex += "0123456789ABCDEF"[nibble];
    }
  }
  if (hex.empty()) return Invalid();
  for (; i < text.size(); ++i) {
    if (!IsBlank(text[i])) return Invalid();
  }
  return Round("0x" + hex);
}

// The decimal form, with every blank already taken out.
ParsedNumber ParseDecimal(const std::string& text) {
  std::size_t i = 0;
  std::string exact;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') exact += '-';
    ++i;
  }
  std::string digits;
  long long pointShift = 0;  // the power of ten the digits are scaled by
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits += text[i];
      if (point) --pointShift;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A number has at least one digit: ".", "+" and "-." alone are not one.
  if (digits.empty()) return Invalid();

  long long exponent = 0;
  if (i < text.size() && (Upper(text[i]) == 'E' || Upper(text[i]) == 'D')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    // The exponent is the letter, a sign and digits: without digits there
    // is none, and the letter left over makes the entry no number. The
    // digits are held to a bound far past every float: at most 255 digits
    // are typed, so the exact value's size is still decided correctly.
    if (i == text.size() || !IsDigit(text[i])) return Invalid();
    constexpr long long kExponentBound = 100000;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < kExponentBound) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return Invalid();

  exact += digits;
  exact += 'e';
  exact += std::to_string(exponent + pointShift);
  return Round(exact);
}

}  // namespace

ParsedNumber ParseNumber(std::string_view entry) {
  std::size_t first = 0;
  while (first < entry.size() && IsBlank(entry[first])) ++first;
  if (first == entry.size()) return {Status::Ok, 0.0f};
  if (entry[first] == '&') return ParseAmpersandForm(entry.substr(first + 1));

  std::string packed;
  for (char c : entry.substr(first)) {
    if (!IsBlank(c)) packed += c;
  }
  return ParseDecimal(packed);
}

}  // namespace kal
