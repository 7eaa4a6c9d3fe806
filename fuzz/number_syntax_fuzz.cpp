// The number syntax fed any line a player could type. Beside not crashing,
// each reading must agree with what follows from the syntax on its own:
// blanks and letter case never matter outside the ampersand forms, a minus
// sign mirrors the value, and where the C library can read the same number
// it must give the same single-precision value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/line_editor.h"
#include "console/number_syntax.h"

namespace {

using kal::ParsedNumber;
using kal::ParseNumber;
using Status = ParsedNumber::Status;

[[noreturn]] void Fail(const char* what, const std::string& entry) {
  std::fprintf(stderr, "number syntax: %s for the entry [%s]\n", what, entry.c_str());
  std::abort();
}

bool Same(const ParsedNumber& a, const ParsedNumber& b) {
  return a.status == b.status && a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutBlanks(const std::string& entry) {
  std::string packed;
  for (char c : entry) {
    if (!IsBlank(c)) packed += c;
  }
  return packed;
}

// The decimal form with blanks already gone: sign, digits with at most one
// point (at least one digit), then optionally E or D with an optional sign
// and at least one digit.
bool IsPlainDecimal(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i == text.size();
}

// What the C library reads from the same decimal text, D taken as E.
ParsedNumber LibraryReading(std::string text) {
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) return {Status::Overflow, 0.0f};
  return {Status::Ok, value == 0.0f ? 0.0f : value};
}

// An ampersand form short enough for a 64-bit integer, read digit by digit;
// false when the entry is no such form or too long to read this way.
bool WholeNumberReading(const std::string& entry, ParsedNumber& out) {
  std::size_t i = 0;
  while (i < entry.size() && IsBlank(entry[i])) ++i;
  if (i == entry.size() || entry[i] != '&') return false;
  ++i;
  int base = 8;
  if (i < entry.size() && (entry[i] == 'H' || entry[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < entry.size() && (entry[i] == 'O' || entry[i] == 'o')) {
    ++i;
  }
  std::uint64_t value = 0;
  int count = 0;
  for (; i < entry.size(); ++i) {
    const char c = entry[i];
    int d = -1;
    if (IsDigit(c)) d = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0 || d >= base) break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (++count > 15) return false;
  }
  for (; i < entry.size(); ++i) {
    if (!IsBlank(entry[i])) {
      out = {Status::Invalid, 0.0f};
      return true;
    }
  }
  out = count == 0 ? ParsedNumber{Status::Invalid, 0.0f} : ParsedNumber{Status::Ok, static_cast<float>(value)};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No entry is longer than the line editor holds.
  if (size > kal::LineEditor::kMaxLength) return 0;
  const std::string entry(reinterpret_cast<const char*>(data), size);
  const ParsedNumber parsed = ParseNumber(entry);

  if (parsed.status == Status::Ok) {
    if (!std::isfinite(parsed.value)) Fail("a value that is not finite", entry);
    if (parsed.value == 0.0f && std::signbit(parsed.value)) Fail("a minus zero", entry);
  } else if (parsed.value != 0.0f) {
    Fail("a refused entry with a value", entry);
  }

  std::string upper = entry;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (!Same(ParseNumber(upper), parsed)) Fail("a different reading in upper case", entry);

  ParsedNumber whole{};
  if (WholeNumberReading(entry, whole)) {
    if (!Same(whole, parsed)) Fail("a whole-number form read wrongly", entry);
    return 0;
  }

  const std::string packed = WithoutBlanks(entry);
  if (!packed.empty() && packed[0] == '&') return 0;
  // Blanks are skipped wherever they stand: none at all, or one after every
  // character, reads the same.
  if (!Same(ParseNumber(packed), parsed)) Fail("a different reading without blanks", entry);
  std::string spaced;
  for (char c : packed) {
    spaced += c;
    spaced += ' ';
  }
  if (spaced.size() <= kal::LineEditor::kMaxLength && !Same(ParseNumber(spaced), parsed)) {
    Fail("a different reading with blanks between", entry);
  }

  if (!packed.empty() && (IsDigit(packed[0]) || packed[0] == '.')) {
    const ParsedNumber negative = ParseNumber("-" + packed);
    const float mirrored = parsed.value == 0.0f ? 0.0f : -parsed.value;
    if (negative.status != parsed.status || negative.value != mirrored) Fail("a minus sign that does not mirror", entry);
  }

  if (IsPlainDecimal(packed)) {
    if (!Same(LibraryReading(packed), parsed)) Fail("a value unlike the C library's", entry);
  } else if (parsed.status != Status::Invalid && !packed.empty()) {
    Fail("an entry outside the syntax accepted", entry);
  }
  return 0;
}
