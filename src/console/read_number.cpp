// Placeholder line input: digits and Enter only, until the full editor lands.
#include <cstdlib>
#include <string>

#include "console/console.h"

namespace kal {

float Console::ReadNumber() {
  screen_.PrintChar('?');
  screen_.PrintChar(' ');
  std::string entry;
  for (;;) {
    Key key = WaitKey();
    if (key == "\r") break;
    if (key.size() == 1 && key[0] >= 32 && key[0] < 127) {
      entry += key;
      screen_.PrintChar(key[0]);
    }
  }
  screen_.LineBreak();
  return std::strtof(entry.c_str(), nullptr);
}

}  // namespace kal
