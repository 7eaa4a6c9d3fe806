// The terminal's own strings, read from its terminfo entry once when the
// program takes the terminal over: every way the entry offers the painter
// to move the cursor, repeat a character and erase cells, and what the
// emergency restore writes to leave the alternate screen. Padding is
// stripped from every one of them, so that no entry can make the program
// sleep (or send a flood of padding bytes) in the middle of a show. A
// string the entry lacks is empty, and the painter never uses it.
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
  // Erases from the cursor to the end of its row (el), the cursor staying;
  // empty when the terminal has no such string (the painter then writes
  // the spaces).
  std::string eraseRest;
  // Erases `count` cells from the cursor on, the cursor staying (ech), at
  // index count - 1, for 1 to kColumns.
  std::vector<std::string> eraseCells;
  // Moves the cursor by `count` cells within the screen, at index
  // count - 1: to the right (cuf) and to the left (cub), 1 to kColumns - 1;
  // down (cud) and up (cuu), 1 to kRows - 1.
  std::vector<std::string> right, left, down, up;
  // The same by one cell (cuf1, cub1, cud1, cuu1). Down is often a line
  // feed, which the terminal's driver may turn into a carriage return and
  // a line feed (see lineFeedKeepsColumn).
  std::string right1, left1, down1, up1;
  // The terminal's driver passes a line feed as it is (no onlcr, as
  // ncurses sets it while the program holds the terminal), so that one
  // moves down in the same column; otherwise the painter takes a line
  // feed only from the first column, where both come to the same.
  bool lineFeedKeepsColumn = false;
  // To a column of the cursor's row (hpa), at index column - 1, and to a
  // row in the cursor's column (vpa), at index row - 1.
  std::vector<std::string> toColumn, toRow;
  // To the first column of the cursor's row (cr), and to the top left
  // (home). No carriage return where the driver would change it (ocrnl,
  // onocr).
  std::string lineStart, home;
  // Writes one character `count` times (rep), at index count - 1 for 1 to
  // kColumns: the string for some character, and where in it that
  // character stands, to be replaced by the one to repeat. Empty where the
  // entry has none, or one whose character is not a single byte in a
  // fixed place.
  struct Repeat {
    std::string text;
    std::size_t at = 0;
  };
  std::vector<Repeat> repeats;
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

// The strings of the terminfo entry setupterm or newterm made current,
// and what the driver of the terminal on standard output does with a line
// feed and a carriage return, as its modes are set now.
TerminalStrings LoadTerminalStrings();

// Strips the padding from every string of the current terminfo entry in
// place, so that what ncurses itself writes (its clears, its keypad and
// cursor modes, the end) never sleeps or pads either.
void StripEntryPadding();

// Asks ncurses to skip the padding it would give the strings it writes
// before StripEntryPadding can reach them: newterm writes the entry's smcup
// as it takes the terminal. Called before newterm. Padding the entry marks
// mandatory ("/") is still given there, as the terminal asks.
void AskNcursesNotToPad();

}  // namespace kal::terminal
