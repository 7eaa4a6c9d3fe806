// Whether the program can play here at all, decided before the terminal is
// touched: standard input and output one terminal, room for the files it
// plays with, and a TERM that terminfo knows and that can place the cursor
// and clear the screen.
#include <curses.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The files the program opens to play: the signals' wake-up pipe (two),
// the waits' epoll, its own open file of the terminal, and the terminal
// type's description while ncurses reads it.
constexpr int kFilesToPlay = 5;

// 0 when that many more files can be opened, else why not (EMFILE under a
// small limit of open files, ENFILE when the system has none left):
// terminfo would otherwise fail to open the description, and the type be
// blamed.
int RoomForFiles() {
  int opened[kFilesToPlay];
  int count = 0, error = 0;
  const char* name = ttyname(STDOUT_FILENO);
  for (; count < kFilesToPlay; ++count) {
    // A new open file, so that the system's own limit counts too; where the
    // terminal cannot be opened by name, a copy of standard input.
    int fd = name != nullptr ? open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0 && (name == nullptr || (errno != EMFILE && errno != ENFILE))) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      break;
    }
    opened[count] = fd;
  }
  for (int i = 0; i < count; ++i) close(opened[i]);
  return error == EMFILE || error == ENFILE ? error : 0;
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
  if (const int error = RoomForFiles()) Refuse(std::string("cannot open the files it plays with: ") + std::strerror(error));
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
