// The terminal's modes as the program found them, and its file flags: the
// program puts both back at every end. O_NONBLOCK belongs to the open file
// that every process on the terminal shares, so a program before this one
// may have left it set; it is cleared while the program plays, so that a
// write waits for a full terminal instead of failing, and put back after.
#pragma once

#include <termios.h>

#include "terminal/signals.h"

namespace kal::terminal {

class TerminalModes {
 public:
  // Saves the modes of the terminal on `input` and the file flags of
  // `input` and `output`, then clears O_NONBLOCK on both.
  TerminalModes(int input, int output);
  // Puts the flags back, however the program ends.
  ~TerminalModes() { RestoreFlags(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Clears O_NONBLOCK again, should another program have set it meanwhile.
  void Block() const;
  // Keeps the modes the program plays in, once ncurses has set them, and
  // puts them back: a stop the program did not make itself (SIGSTOP,
  // SIGTTIN, SIGTTOU from another process) lets the shell put its own on
  // the terminal, and nothing else would take them back on the continue.
  void KeepPlayModes();
  void RestorePlayModes() const;
  // Puts the modes back, `when` as for tcsetattr: TCSADRAIN once what was
  // written has gone out, TCSANOW when nobody waits for it.
  void RestoreModes(int when) const;
  // Puts the file flags back as they were found.
  void RestoreFlags() const;
  // Both.
  void Restore(int when) const {
    RestoreModes(when);
    RestoreFlags();
  }
  // The emergency restore's plan for these modes, leaving the alternate
  // screen with `leaveScreen` (which must outlive the call).
  RestorePlan Plan(const char* leaveScreen) const;

 private:
  int input_, output_;
  struct termios modes_ {};
  bool haveModes_ = false;
  struct termios playModes_ {};
  bool havePlayModes_ = false;
  int inputFlags_ = -1, outputFlags_ = -1;
};

}  // namespace kal::terminal
