// ncurses' part in the terminal edition: it takes the terminal over (the
// alternate screen, raw keys), knows the window's size, clears the terminal
// before a redraw, shows the notice while the window is too small for the
// screen, and gives the terminal back for a suspend and at the end. The
// screen's own rows are the painter's, never ncurses'.
#pragma once

#include <string>
#include <string_view>

#include "terminal/terminal_strings.h"

struct screen;

namespace kal::terminal {

class CursesScreen {
 public:
  // Takes the terminal over under the terminfo entry `term`. The window's
  // size comes from the window itself; one that reports none is taken as
  // the screen's size, never as the entry's, which could be anything. An
  // entry ncurses cannot use: one line on standard error and ProgramEnd
  // with status 2.
  explicit CursesScreen(const char* term);
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // The terminal's strings, their padding stripped.
  const TerminalStrings& Strings() const { return strings_; }

  // Reads the window's size again (after a resize, a suspend).
  void Resize();
  // True while the window is smaller than the screen.
  bool TooSmall() const;
  // Clears the terminal, its cursor at the top left.
  void Clear();
  // Clears the terminal and shows the notice that it is too small, as much
  // of it as fits. Returns bytes to write after it, if any.
  std::string_view ShowNotice();
  // Gives the terminal back for a suspend, and takes it again after.
  void Leave();
  void Return();
  // Gives the terminal back for good.
  void End();

 private:
  struct screen* screen_ = nullptr;
  TerminalStrings strings_;
  bool ended_ = false;
  char notice_[2] = {};
};

}  // namespace kal::terminal
