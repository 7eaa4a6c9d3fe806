// The key strings of the terminal's own description: what its entry says
// each key the games and the line editor know sends, read once when the
// program takes the terminal over and taught to the key decoder.
#pragma once

#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"

namespace kal::terminal {

// A terminfo key capability and the key it names.
struct KeyCapability {
  const char* name;
  Key key;
};

// The capabilities read, in the order in which they win where an entry
// gives two of them the same bytes: the named keys first, the keypad's
// corners and centre last (st gives its keypad's upper left the bytes of
// Home).
const std::vector<KeyCapability>& KeyCapabilities();

// The strings of the terminfo entry setupterm or newterm made current for
// each capability it has, in the order of KeyCapabilities.
std::vector<KeyString> TerminalKeyStrings();

}  // namespace kal::terminal
