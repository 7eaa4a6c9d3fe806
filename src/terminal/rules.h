// The terminal edition's small decisions, each one pure so that it can be
// tested alone: what a message may show of TERM, when a terminal is fit to
// play on, what size a window really is, when a poll may trust the last
// wait, and what stays on the screen after the end.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace kal::terminal {

// A TERM longer than this is cut short in a message: it is there to name
// the terminal, not to fill the player's screen.
inline constexpr std::size_t kMaxTermShown = 64;
// TERM as a message may show it: bytes outside printable ASCII (0x20 to
// 0x7e) and the backslash as \xHH, so that no escape sequence in it reaches
// the terminal, and cut short after kMaxTermShown bytes.
std::string EscapedForMessage(std::string_view text);

// Why standard input and output cannot be played on, or nullptr when they
// can: both must be terminals, and the same one (`sameTerminal`), since the
// modes set on one and restored on the other would leave a terminal raw.
const char* TerminalRefusal(bool inputIsTerminal, bool outputIsTerminal, bool sameTerminal);
// A game's screen needs a terminal that can place its cursor and clear
// itself: without either no screen of the program can be shown.
bool CanShowScreen(bool canMove, bool canClear);

// Rows and columns (not named so: terminfo's header takes those words).
struct ScreenSize {
  int height;
  int width;
  bool operator==(const ScreenSize&) const = default;
};
// No window is larger than this, however large it says it is: ncurses
// keeps every cell of it several times over.
inline constexpr int kMaxRows = 500;
inline constexpr int kMaxColumns = 500;
// The size of a window as it reports itself, within those bounds; nothing
// when it reports no size (0 x 0, as some do before they first set one).
std::optional<ScreenSize> KnownScreenSize(int height, int width);
// The size to start at when the window reports none: the screen's own,
// never the terminal entry's, which may be anything.
inline constexpr ScreenSize kUnknownSize{Screen::kRows, Screen::kColumns};

// A poll this soon after a wait ended (0 to under 1 ms later) finds
// nothing the wait did not: it need only look at the signals.
inline constexpr double kFreshWaitMs = 1;
bool WaitIsFresh(double msSinceWaitEnded);

// What stays on the normal screen after the end: the screen as the program
// left it (`last`), or, when a break or a signal cut a pause short, what
// the player saw (`seen`, with its cursor on `seenCursorRow`), since what
// the program printed after the pause was never to be seen. Every row down
// to the cursor's and any row with something on it below, each without its
// trailing blanks and followed by a newline.
std::string KeptText(const Screen& last, const std::array<std::string, Screen::kRows>& seen, int seenCursorRow,
                     bool keepSeen);

}  // namespace kal::terminal
