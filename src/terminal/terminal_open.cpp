// Whether the program can play here at all, decided before the terminal is
// touched: standard input and output one terminal, and a TERM that terminfo
// knows and that can place the cursor and clear the screen.
#include <curses.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/program_end.h"
#include "terminal/ncurses_terminal.h"
#include "terminal/rules.h"

namespace kal {

namespace {

bool HasCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// Standard input and output are the same terminal when they are the same
// device, whatever file each was opened as.
bool SameTerminal() {
  struct stat input {}, output {};
  return fstat(STDIN_FILENO, &input) == 0 && fstat(STDOUT_FILENO, &output) == 0 && input.st_rdev == output.st_rdev;
}

}  // namespace

void terminal::Refuse(const std::string& why) {
  std::fprintf(stderr, "kalventoriumsplendax: %s\n", why.c_str());
  throw ProgramEnd{kExitNoTerminal};
}

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open() {
  using namespace terminal;
  const bool inputIsTerminal = isatty(STDIN_FILENO) != 0, outputIsTerminal = isatty(STDOUT_FILENO) != 0;
  const bool same = inputIsTerminal && outputIsTerminal && SameTerminal();
  if (const char* why = TerminalRefusal(inputIsTerminal, outputIsTerminal, same)) Refuse(why);
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') Refuse("TERM is not set; set it to your terminal's type");
  // The screen's size comes from the terminal itself: LINES and COLUMNS in
  // the environment would only make ncurses' first screen absurdly large.
  // (Without the environment at all ncurses would start at the size the
  // terminfo entry gives, and its scrolling goes wrong after the first
  // resize to the real size.)
  use_env(TRUE);
  use_tioctl(TRUE);
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    Refuse("the terminal type '" + EscapedForMessage(term) + "' is unknown to terminfo");
  }
  const bool usable = CanShowScreen(HasCapability("cup"), HasCapability("clear"));
  del_curterm(cur_term);
  if (!usable) {
    Refuse("the terminal type '" + EscapedForMessage(term) + "' cannot place the cursor or clear the screen");
  }
  return OpenNcursesTerminal(term);
}

}  // namespace kal
