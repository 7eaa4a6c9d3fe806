#include "console/keys.h"

#include <cstring>

namespace kal {

int AltLetterScanCode(char letter) {
  // The PC keyboard numbers its keys row by row, so each letter row is one
  // run of consecutive codes starting at the row's first key.
  struct Row {
    const char* letters;
    int firstCode;
  };
  static constexpr Row kRows[] = {
      {"QWERTYUIOP", 16},
      {"ASDFGHJKL", 30},
      {"ZXCVBNM", 44},
  };
  if (letter == '\0') return -1;
  for (const Row& row : kRows) {
    if (const char* at = std::strchr(row.letters, letter)) {
      return row.firstCode + static_cast<int>(at - row.letters);
    }
  }
  return -1;
}

}  // namespace kal
