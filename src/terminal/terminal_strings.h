// The terminal's own strings, read from its terminfo entry once when the
// program takes the terminal over: what the painter writes to place the
// cursor and erase a row's end, and what the emergency restore writes to
// leave the alternate screen. Padding is stripped from every one of them,
// so that no entry can make the program sleep (or send a flood of padding
// bytes) in the middle of a show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace kal::terminal {

struct TerminalStrings {
  static constexpr int kRows = Screen::kRows;
  static constexpr int kColumns = Screen::kColumns;

  // The string that places the cursor at each cell of the screen, worked
  // out once so that a show costs only its bytes: (row, column), 1-based,
  // at index (row - 1) * kColumns + (column - 1).
  std::vector<std::string> moves;
  // Erases from the cursor to the end of its row; empty when the terminal
  // has no such string (the painter then writes the spaces).
  std::string eraseRest;
  // Writing the bottom-right cell scrolls the whole screen: the terminal
  // wraps at the last column at once (am without xenl).
  bool lastCellScrolls = false;
  // Leaves the alternate screen (rmcup); empty when the terminal has none.
  std::string leaveScreen;
  // Whether the entry can place the cursor (cup) and clear the screen
  // (clear); without both no game's screen can be shown.
  bool canMove = false;
  bool canClear = false;

  const std::string& MoveTo(int row, int column) const { return moves[(row - 1) * kColumns + (column - 1)]; }
};

// The text of a terminfo string without its padding: every "$<...>" that
// tputs would take for a delay (a number, perhaps with a fraction and the
// flags * and /, up to the closing ">") is removed; any other "$" stays.
std::string StripPadding(std::string_view text);

// The strings of the terminfo entry setupterm or newterm made current.
TerminalStrings LoadTerminalStrings();

// Strips the padding from every string of the current terminfo entry in
// place, so that what ncurses itself writes (its clears, its keypad and
// cursor modes, the end) never sleeps or pads either.
void StripEntryPadding();

}  // namespace kal::terminal
