#include "terminal/terminal_keys.h"

#include <curses.h>
#include <term.h>

namespace kal::terminal {

const std::vector<KeyCapability>& KeyCapabilities() {
  static const std::vector<KeyCapability> kCapabilities = {
      {"kcuu1", ExtendedKey(scan::kUp)},
      {"kcud1", ExtendedKey(scan::kDown)},
      {"kcub1", ExtendedKey(scan::kLeft)},
      {"kcuf1", ExtendedKey(scan::kRight)},
      {"khome", ExtendedKey(scan::kHome)},
      {"kend", ExtendedKey(scan::kEnd)},
      {"kich1", ExtendedKey(scan::kInsert)},
      {"kdch1", ExtendedKey(scan::kDelete)},
      {"kpp", ExtendedKey(scan::kPageUp)},
      {"knp", ExtendedKey(scan::kPageDown)},
      // The Ctrl forms, named by ncurses' extended capabilities (modifier 5
      // in xterm's numbering).
      {"kUP5", ExtendedKey(scan::kCtrlUp)},
      {"kDN5", ExtendedKey(scan::kCtrlDown)},
      {"kLFT5", ExtendedKey(scan::kCtrlLeft)},
      {"kRIT5", ExtendedKey(scan::kCtrlRight)},
      {"kHOM5", ExtendedKey(scan::kCtrlHome)},
      {"kEND5", ExtendedKey(scan::kCtrlEnd)},
      {"kPRV5", ExtendedKey(scan::kCtrlPageUp)},
      {"kNXT5", ExtendedKey(scan::kCtrlPageDown)},
      {"kf1", ExtendedKey(scan::kF1)},
      {"kf2", ExtendedKey(scan::kF1 + 1)},
      {"kf3", ExtendedKey(scan::kF1 + 2)},
      {"kf4", ExtendedKey(scan::kF1 + 3)},
      {"kf5", ExtendedKey(scan::kF1 + 4)},
      {"kf6", ExtendedKey(scan::kF1 + 5)},
      {"kf7", ExtendedKey(scan::kF1 + 6)},
      {"kf8", ExtendedKey(scan::kF1 + 7)},
      {"kf9", ExtendedKey(scan::kF1 + 8)},
      {"kf10", ExtendedKey(scan::kF10)},
      {"kf11", ExtendedKey(scan::kF11)},
      {"kf12", ExtendedKey(scan::kF12)},
      // The keypad's keys are the characters on them: the games read its
      // digits as digits.
      {"kent", Key(1, ctrl::kEnter)},
      {"kpZRO", Key(1, '0')},
      {"kpDOT", Key(1, '.')},
      {"kpADD", Key(1, '+')},
      {"kpSUB", Key(1, '-')},
      {"kpMUL", Key(1, '*')},
      {"kpDIV", Key(1, '/')},
      {"kpCMA", Key(1, ',')},
      // ncurses lays the keypad's corners and centre out as a PC's keypad:
      // A1 upper left (7), B2 the centre (5), C3 lower right (3).
      {"ka1", Key(1, '7')},
      {"ka3", Key(1, '9')},
      {"kb2", Key(1, '5')},
      {"kc1", Key(1, '1')},
      {"kc3", Key(1, '3')},
  };
  return kCapabilities;
}

std::vector<KeyString> TerminalKeyStrings() {
  std::vector<KeyString> strings;
  for (const KeyCapability& capability : KeyCapabilities()) {
    // terminfo answers a missing string with 0 and a name it does not know
    // (an extended one, in an entry without it) with -1.
    const char* value = tigetstr(const_cast<char*>(capability.name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') continue;
    strings.push_back({value, capability.key});
  }
  return strings;
}

}  // namespace kal::terminal
