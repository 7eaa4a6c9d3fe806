#include "terminal/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "console/screen.h"
#include "terminal/ncurses_terminal.h"
#include "terminal/rules.h"

namespace kal::terminal {

namespace {

// The notice while the terminal is too small, longest first: the first that
// fits is shown, and the last, cut short, when none does.
constexpr std::string_view kTooSmallNotices[] = {
    "Please enlarge the terminal to 80 x 25",
    "Enlarge to 80x25",
    "80x25",
};

// The window's size as it reports it, within bounds; nothing when it
// reports none.
std::optional<ScreenSize> WindowSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return KnownScreenSize(size.ws_row, size.ws_col);
}

// ncurses takes the size from the window when the window knows it, and
// otherwise from LINES and COLUMNS in the environment before the entry's
// own: when the window reports no size, or one past the bounds, the
// environment says what to take.
void SizeTheFirstScreen() {
  struct winsize size {};
  const bool reported = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
  const std::optional<ScreenSize> known = reported ? KnownScreenSize(size.ws_row, size.ws_col) : std::nullopt;
  if (known && known->height == size.ws_row && known->width == size.ws_col) return;
  const ScreenSize start = known.value_or(kUnknownSize);
  setenv("LINES", std::to_string(start.height).c_str(), 1);
  setenv("COLUMNS", std::to_string(start.width).c_str(), 1);
  use_tioctl(FALSE);
}

}  // namespace

CursesScreen::CursesScreen(const char* term) {
  SizeTheFirstScreen();
  AskNcursesNotToPad();
  screen_ = newterm(term, stdout, stdin);
  if (screen_ == nullptr) Refuse("cannot use the terminal type '" + EscapedForMessage(term) + "'");
  // Nothing the terminal's entry asks ncurses or the painter to wait for
  // may hold the program: the keyboard and the signals are deaf meanwhile.
  StripEntryPadding();
  strings_ = LoadTerminalStrings();
  raw();  // Ctrl+C and Ctrl+Z arrive as keys, in order with the others
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keypad stays in its numeric mode, so keypad digits are digits; the
  // keyboard is read by the keyboard's part, never by ncurses.
  keypad(stdscr, FALSE);
  // Keys waiting must never cut a screen update short.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  curs_set(1);
}

// Frees ncurses' screen without a byte to the terminal: after a hang-up
// nothing more is written, and End has given the terminal back otherwise.
CursesScreen::~CursesScreen() {
  if (screen_ != nullptr) delscreen(screen_);
}

void CursesScreen::Resize() {
  if (const std::optional<ScreenSize> size = WindowSize()) resizeterm(size->height, size->width);
}

bool CursesScreen::TooSmall() const { return LINES < Screen::kRows || COLS < Screen::kColumns; }

void CursesScreen::Clear() {
  // ncurses clears the terminal (and takes it back to the alternate screen
  // after a suspend).
  clearok(curscr, TRUE);
  erase();
  move(0, 0);
  refresh();
}

std::string_view CursesScreen::ShowNotice() {
  clearok(curscr, TRUE);
  erase();
  std::string_view notice = kTooSmallNotices[std::size(kTooSmallNotices) - 1];
  const auto cells = static_cast<std::size_t>(LINES) * static_cast<std::size_t>(COLS);
  for (std::string_view candidate : kTooSmallNotices) {
    if (candidate.size() <= cells) {
      notice = candidate;
      break;
    }
  }
  notice = notice.substr(0, std::min(notice.size(), cells));
  // However narrow the terminal, the notice shows, wrapped.
  for (std::size_t at = 0, row = 0; at < notice.size(); at += COLS, ++row) {
    mvaddnstr(static_cast<int>(row), 0, notice.data() + at,
              static_cast<int>(std::min<std::size_t>(COLS, notice.size() - at)));
  }
  // The cursor out of the notice's way where there is room for it.
  move(LINES - 1, notice.size() < cells ? COLS - 1 : 0);
  refresh();
  if (cells == 1 && tigetflag(const_cast<char*>("xenl")) > 0) {
    // ncurses leaves the bottom-right cell blank when no cell precedes
    // it; a terminal that holds the wrap there takes the one character
    // written straight, the carriage return putting its cursor back.
    notice_[0] = notice[0];
    notice_[1] = '\r';
    return {notice_, 2};
  }
  return {};
}

void CursesScreen::Leave() {
  def_prog_mode();
  endwin();
}

void CursesScreen::Return() { reset_prog_mode(); }

void CursesScreen::End() {
  if (ended_ || screen_ == nullptr) return;
  ended_ = true;
  endwin();
}

}  // namespace kal::terminal
