// The least bytes a show can take: the floor the program's bytes for a
// change of the screen are measured against.
//
// The floor is the shortest sequence of the terminal entry's own strings
// that turns the rows shown into the new ones, changed rows taken from the
// top and each from left to right (as the program writes them), the cursor
// ending where the screen has it. The strings are every one the entry
// declares and the program's strings loader reads: the cursor placed
// anywhere (cup, home), moved to a row or a column (vpa, hpa), to the
// row's start (cr), by any count or by one cell each way (cuf, cub, cud,
// cuu and cuf1, cub1, cud1, cuu1), characters printed (a byte each, over
// changed cells or unchanged ones), repeated (rep), cells erased (ech) and
// the row's end erased (el). It is found by a shortest-path search over
// every state of the screen's progress and of what is known of the cursor,
// so any combination of moves counts, not only the ones the painter
// tries.
//
// Two rules bind the floor as they bind the program. After a character in
// the last column the entry does not say where the cursor stands
// (terminals with xenl differ in the pending wrap, those without it move
// on): from there only strings that name the row and the column (cup,
// home, vpa, hpa, cr) say again where it is. Where writing the bottom-right
// cell scrolls the screen (am without xenl) it is never written. The floor
// is kinder than the program in one way: it takes a line feed (cud1) as a
// move down in the same column, where the terminal's driver may turn it
// into a carriage return and a line feed; the program takes one only from
// the first column.
//
// Ties: when several sequences are as short, the floor is their length;
// which one the program writes does not change a figure.
#pragma once

#include <array>
#include <string>

#include "terminal/terminal_strings.h"

namespace kal::bench {

// The rows a terminal shows and where its cursor stands, 1-based.
struct ShownScreen {
  std::array<std::string, terminal::TerminalStrings::kRows> rows;
  int cursorRow = 1;
  int cursorColumn = 1;
};

// The floor in bytes for the change from `before` to `after`.
int BytesFloor(const terminal::TerminalStrings& strings, const ShownScreen& before, const ShownScreen& after);

// The strings of the entry for `term`, as the program loads them, and its
// clear string (which ends the program's setup of the terminal); `loaded`
// false when terminfo has no such entry.
struct Entry {
  terminal::TerminalStrings strings;
  std::string clear;
  bool loaded = false;
};
Entry LoadEntry(const std::string& term);

}  // namespace kal::bench
