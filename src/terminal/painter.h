// Brings the terminal from the rows it shows to the rows of a new screen,
// in the bytes of one write: for each changed row only the stretch from its
// first to its last changed cell, an erase to the row's end where the rest
// is blank, and the cursor placed where the screen has it. Pure: it knows
// the terminal only by its strings and writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/terminal_strings.h"

namespace kal::terminal {

class Painter {
 public:
  static constexpr int kRows = Screen::kRows;
  static constexpr int kColumns = Screen::kColumns;
  // The rows of a screen, 80 characters each; an empty row is one known to
  // be as shown, and is not looked at.
  using Rows = std::array<std::string_view, kRows>;

  // `strings` must outlive the painter. The terminal starts cleared.
  explicit Painter(const TerminalStrings& strings);

  // The bytes that bring the terminal to `rows` with the cursor at
  // (cursorRow, cursorColumn), 1-based; empty when nothing changes. The
  // view stays valid until the next Paint (the buffer is kept, so a blink
  // allocates nothing).
  std::string_view Paint(const Rows& rows, int cursorRow, int cursorColumn);
  // The terminal has been cleared, its cursor at the top left.
  void Cleared();
  // Something else has moved the terminal's cursor: the next show places
  // it afresh.
  void CursorUnknown() { cursorRow_ = cursorColumn_ = 0; }

  // What the terminal shows, and the cursor the last show asked for.
  const std::array<std::string, kRows>& Shown() const { return shown_; }
  int ShownCursorRow() const { return shownRow_; }
  int ShownCursorColumn() const { return shownColumn_; }

 private:
  void MoveTo(int row, int column);

  const TerminalStrings& strings_;
  std::array<std::string, kRows> shown_;
  int shownRow_ = 1, shownColumn_ = 1;
  // Where the terminal's own cursor stands, 0 when not known.
  int cursorRow_ = 1, cursorColumn_ = 1;
  std::string out_;
};

// The rows of `screen` a show must look at: all of them when `all` (a
// screen not shown before), otherwise those changed after generation
// `since`, the one last shown.
Painter::Rows RowsToShow(const Screen& screen, bool all, std::uint64_t since);

}  // namespace kal::terminal
