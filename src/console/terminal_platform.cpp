#include "console/terminal_platform.h"

#include <cstdio>

#include "console/program_end.h"

namespace kal {

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open() {
  std::fputs("kalventoriumsplendax: the terminal is not built yet\n", stderr);
  throw ProgramEnd{kExitNoTerminal};
}

}  // namespace kal
