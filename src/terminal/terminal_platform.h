// The platform on a real terminal, the interface of the terminal's folder:
// the only part of the program that talks to ncurses and to the terminal's
// modes. It owns every terminal mode it changes and restores them at every
// end.
#pragma once

#include <memory>

#include "console/platform.h"

namespace kal {

class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal. Standard input or output not a terminal (or
  // not the same one), or a TERM that terminfo does not know or that cannot
  // place the cursor and clear the screen: one line on standard error and
  // ProgramEnd with status 2, the terminal untouched.
  static std::unique_ptr<TerminalPlatform> Open();
  // Restores the terminal's modes and leaves `last` visible on its normal
  // screen, the cursor below it; after a hang-up writes nothing. The
  // program's own end (`status` from the shell) first sleeps out its last
  // pause. Returns the status to exit with: a signal in that pause has its
  // own.
  virtual int Close(const Screen& last, int status) = 0;
};

}  // namespace kal
