// The terminal edition's platform: the parts of the terminal composed.
#pragma once

#include <memory>
#include <string>

#include "terminal/terminal_platform.h"

namespace kal::terminal {

// Takes the terminal over under the terminfo entry `term`, which Open has
// found fit to play on.
std::unique_ptr<TerminalPlatform> OpenNcursesTerminal(const char* term);

// One line on standard error, then ProgramEnd with status 2: the program
// refuses to start, the terminal untouched.
[[noreturn]] void Refuse(const std::string& why);

}  // namespace kal::terminal
