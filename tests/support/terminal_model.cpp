/*
 * Interprets a stream of terminal output bytes and keeps the screen it would produce, so the
 * resulting cells can be read back as text. Feed drives a state machine one byte at a time;
 * printable bytes, control characters, ESC sequences and CSI sequences each have a handler that
 * changes the shared cursor, scroll region and cells. Alongside the picture it counts sequences it
 * does not recognise and operations that rely on a cursor position which the last column left
 * uncertain. State persists between calls, so a sequence may be split across two Feed calls.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <cstdlib>

namespace kal::test {

TerminalModel::TerminalModel(Wrap wrap, Newline lineFeed) : wrap_(wrap), lineFeed_(lineFeed) {
  for (auto& row : cells_) row.fill(' ');
}

void TerminalModel::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        if (u == 0x1b) {
          state_ = State::Escape;
        } else if (u < 0x20 || u == 0x7f) {
          Control(c);
        } else {
          // Each byte fills one cell, so a multi-byte UTF-8 character would take several.
          Print(c);
        }
        break;
      case State::Escape: Escape(c); break;
      case State::Charset:
        // The character set named after ESC ( and its kin: nothing to show.
        state_ = State::Ground;
        break;
      case State::Csi:
        // Parameter and intermediate bytes collect here until a final byte from @ to ~ runs the
        // sequence; for 5;10H, Csi sees H with 5;10 stored.
        if (u >= 0x20 && u <= 0x3f) {
          parameters_ += c;
        } else if (u >= 0x40 && u <= 0x7e) {
          Csi(c);
          state_ = State::Ground;
        } else if (u == 0x1b) {
          // An ESC inside a CSI sequence abandons it: it counts as unknown, and the ESC starts the
          // next sequence.
          ++unknown_;
          state_ = State::Escape;
        } else {
          // A control character inside a CSI sequence acts at once, and the sequence then goes on
          // collecting.
          Control(c);
        }
        break;
      case State::String:
        // An OSC or DCS string runs to BEL or to ESC backslash.
        if (u == 0x07) state_ = State::Ground;
        if (u == 0x1b) state_ = State::StringEscape;
        break;
      case State::StringEscape: state_ = c == '\\' ? State::Ground : State::String; break;
    }
  }
}

// Counts an operation that depends on a row or column not settled since a character was printed in
// the last column. One call adds at most one, even if both are unsettled, and the operation still
// goes ahead.
void TerminalModel::Needs(bool row, bool column) {
  if ((row && !rowSettled_) || (column && !columnSettled_)) ++unsettled_;
}

void TerminalModel::Print(char c) {
  Needs(true, true);
  // The wrap put off by the last column happens only now, when another character needs a cell. A
  // cursor move in between clears the flag, so no line is skipped.
  if (pendingWrap_) {
    column_ = 0;
    LineFeed();
    pendingWrap_ = false;
  }
  cells_[row_][column_] = c;
  lastPrinted_ = c;
  afterCharacter_ = true;
  // Terminals differ on where the cursor stands after the last column is filled, so both
  // coordinates become unsettled under every wrap setting. A carriage return then settles the
  // column but not the row, so a line feed after it still adds to the count.
  if (column_ == kColumns - 1) rowSettled_ = columnSettled_ = false;
  if (column_ < kColumns - 1) {
    ++column_;
  } else if (wrap_ == Wrap::kPending) {
    pendingWrap_ = true;
  } else if (wrap_ == Wrap::kImmediate) {
    column_ = 0;
    LineFeed();
  }
}

void TerminalModel::Control(char c) {
  afterCharacter_ = false;
  switch (c) {
    case '\a': ++bells_; break;
    case '\b':
      Needs(false, true);
      if (column_ > 0) --column_;
      pendingWrap_ = false;
      break;
    case '\t':
      Needs(false, true);
      // Tab stops lie every 8 columns: column 5 goes to 8, and column 8 goes to 16. The cap keeps
      // the cursor on the row.
      column_ = std::min(kColumns - 1, (column_ / 8 + 1) * 8);
      pendingWrap_ = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      Needs(true, false);
      LineFeed();
      if (lineFeed_ == Newline::kReturns) {
        column_ = 0;
        columnSettled_ = true;
      }
      pendingWrap_ = false;
      break;
    case '\r':
      column_ = 0;
      columnSettled_ = true;
      pendingWrap_ = false;
      break;
    default:
      // Shift in and out and the like change nothing on a plain screen.
      break;
  }
}

void TerminalModel::Escape(char c) {
  state_ = State::Ground;
  // ESC [ keeps the flag because the sequence may be a repeat (final b), which is valid only
  // straight after a printed character. Csi clears it later.
  if (c != '[') afterCharacter_ = false;
  switch (c) {
    case '[':
      parameters_.clear();
      state_ = State::Csi;
      break;
    case ']':
    case 'P':
    case '_':
    case '^': state_ = State::String; break;
    case '(':
    case ')':
    case '*':
    case '+': state_ = State::Charset; break;
    case '7':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case '8':
      MoveTo(savedRow_, savedColumn_);
      rowSettled_ = columnSettled_ = true;
      break;
    case 'D':
      Needs(true, false);
      LineFeed();
      break;
    case 'E':
      Needs(true, false);
      column_ = 0;
      columnSettled_ = true;
      LineFeed();
      break;
    case 'M':
      Needs(true, false);
      ReverseLineFeed();
      break;
    case 'c':
      for (auto& row : cells_) row.fill(' ');
      MoveTo(0, 0);
      rowSettled_ = columnSettled_ = true;
      top_ = 0;
      bottom_ = kRows - 1;
      break;
    case '=':
    case '>':
      // Keypad modes: they change the keys, not the screen.
      break;
    default: ++unknown_; break;
  }
}

// Returns the parameter at a 0-based index, after skipping a leading private marker such as ?. A
// missing, empty or zero field gives the fallback: with 5;;7, index 1 gives the fallback and index
// 2 gives 7.
int TerminalModel::Parameter(std::size_t index, int fallback) const {
  std::size_t start = 0;
  if (!parameters_.empty() && parameters_[0] >= '<' && parameters_[0] <= '?') start = 1;
  for (std::size_t i = 0; i < index; ++i) {
    start = parameters_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  const std::size_t end = parameters_.find(';', start);
  const std::string field =
      parameters_.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (field.empty()) return fallback;
  const int value = std::atoi(field.c_str());
  return value == 0 ? fallback : value;
}

void TerminalModel::Csi(char final) {
  const bool privateMode = !parameters_.empty() && parameters_[0] >= '<' && parameters_[0] <= '?';
  const int n = Parameter(0, 1);
  if (privateMode) {
    // DEC private modes: the alternate screen starts blank, mode 25 shows
    // or hides the cursor, every other mode (cursor keys, cursor shape,
    // wrap) leaves the cells alone.
    if ((final == 'h' || final == 'l') && parameters_.find("1049") != std::string::npos) {
      for (auto& row : cells_) row.fill(' ');
    }
    if (final == 'h' || final == 'l') {
      const auto fields = static_cast<std::size_t>(std::count(parameters_.begin(), parameters_.end(), ';')) + 1;
      for (std::size_t i = 0; i < fields; ++i) {
        // One sequence may set several modes, so each field is looked at: ?12;25h shows the
        // cursor.
        if (Parameter(i, 0) == 25) cursorVisible_ = final == 'h';
      }
    } else if (final != 'm' && final != 'c' && final != 'n') {
      ++unknown_;
    }
    afterCharacter_ = false;
    return;
  }
  // Copied before the flag is cleared, since the repeat case below still needs the old value.
  const bool afterCharacter = afterCharacter_;
  afterCharacter_ = false;
  // What each sequence needs known of the cursor, and what it settles.
  switch (final) {
    case 'A':
    case 'B':
    case 'e':
    case 'L':
    case 'M': Needs(true, false); break;
    case 'C':
    case 'a':
    case 'D': Needs(false, true); break;
    case 'E':
    case 'F':
      Needs(true, false);
      columnSettled_ = true;
      break;
    case 'G':
    case '`': columnSettled_ = true; break;
    case 'd': rowSettled_ = true; break;
    case 'H':
    case 'f':
    case 'r':
    case 'u': rowSettled_ = columnSettled_ = true; break;
    case 'K':
    case 'X':
    case '@':
    case 'P': Needs(true, true); break;
    default: break;
  }
  switch (final) {
    case 'H':
    case 'f': MoveTo(Parameter(0, 1) - 1, Parameter(1, 1) - 1); break;
    // The top margin stops the cursor only if it starts at or below it; from above the region it
    // can reach row 0. With top_ 4, moving up 5 from row 6 ends at row 4. Moving down mirrors this
    // at the bottom margin.
    case 'A': MoveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), column_); break;
    case 'B':
    case 'e': MoveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : kRows - 1), column_); break;
    case 'C':
    case 'a': MoveTo(row_, column_ + n); break;
    case 'D': MoveTo(row_, column_ - n); break;
    case 'E': MoveTo(row_ + n, 0); break;
    case 'F': MoveTo(row_ - n, 0); break;
    case 'G':
    case '`': MoveTo(row_, n - 1); break;
    case 'd': MoveTo(n - 1, column_); break;
    case 'J': {
      // Read again with fallback 0, because n turns a missing mode into 1, which would erase
      // before the cursor instead of after it.
      const int mode = Parameter(0, 0);
      if (mode == 0) {
        ClearCells(row_, column_, kColumns - 1);
        for (int r = row_ + 1; r < kRows; ++r) ClearCells(r, 0, kColumns - 1);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) ClearCells(r, 0, kColumns - 1);
        ClearCells(row_, 0, column_);
      } else {
        for (int r = 0; r < kRows; ++r) ClearCells(r, 0, kColumns - 1);
      }
      break;
    }
    case 'K': {
      const int mode = Parameter(0, 0);
      if (mode == 0) ClearCells(row_, column_, kColumns - 1);
      if (mode == 1) ClearCells(row_, 0, column_);
      if (mode == 2) ClearCells(row_, 0, kColumns - 1);
      break;
    }
    case 'X': ClearCells(row_, column_, std::min(kColumns - 1, column_ + n - 1)); break;
    case '@': {
      auto& line = cells_[row_];
      // Capping the count at the cells left in the row keeps the iterators below within the line.
      // At column 10, inserting 3 moves the old cell 10 to 13 and drops the last three cells.
      const int count = std::min(n, kColumns - column_);
      std::move_backward(line.begin() + column_, line.end() - count, line.end());
      std::fill(line.begin() + column_, line.begin() + column_ + count, ' ');
      break;
    }
    case 'P': {
      auto& line = cells_[row_];
      const int count = std::min(n, kColumns - column_);
      std::move(line.begin() + column_ + count, line.end(), line.begin() + column_);
      std::fill(line.end() - count, line.end(), ' ');
      break;
    }
    case 'L':
      // Lines are inserted only with the cursor inside the scroll region; rows above the cursor
      // and below the region stay put.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n);
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n);
      break;
    case 'S': ScrollUp(top_, bottom_, n); break;
    case 'T': ScrollDown(top_, bottom_, n); break;
    case 'b':
      // The character repeated is the one printed just before.
      if (!afterCharacter) {
        ++unknown_;
        break;
      }
      // Repeats go through Print, so they wrap and scroll like typed text. Clearing the flag
      // afterwards makes a second repeat in a row count as unknown.
      for (int i = 0; i < n; ++i) Print(lastPrinted_);
      afterCharacter_ = false;
      break;
    case 'r':
      // Parameters are 1-based and inclusive, the fields 0-based: 5;10r gives rows 4 to 9. A
      // region of fewer than two rows falls back to the whole screen.
      top_ = Parameter(0, 1) - 1;
      bottom_ = std::min(kRows, Parameter(1, kRows)) - 1;
      if (top_ >= bottom_) {
        top_ = 0;
        bottom_ = kRows - 1;
      }
      MoveTo(0, 0);
      break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u': MoveTo(savedRow_, savedColumn_); break;
    case 'm':  // renditions: the program shows no attributes
    case 'h':  // ANSI modes (insert mode is never set by ncurses here)
    case 'l':
    case 't':  // window operations
    case 'n':
    case 'c':
    case 'q': break;
    default: ++unknown_; break;
  }
}

void TerminalModel::LineFeed() {
  // Only the region's bottom row scrolls. Below the region the cursor moves down until the last
  // screen row and then stays there.
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < kRows - 1) {
    ++row_;
  }
}

void TerminalModel::ReverseLineFeed() {
  if (row_ == top_) {
    ScrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
  pendingWrap_ = false;
}

void TerminalModel::ScrollUp(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    for (int r = top; r < bottom; ++r) cells_[r] = cells_[r + 1];
    cells_[bottom].fill(' ');
  }
}

void TerminalModel::ScrollDown(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    // Copies from the bottom up, so each row is read before it is overwritten.
    for (int r = bottom; r > top; --r) cells_[r] = cells_[r - 1];
    cells_[top].fill(' ');
  }
}

void TerminalModel::ClearCells(int row, int from, int to) {
  for (int c = std::max(0, from); c <= std::min(kColumns - 1, to); ++c) cells_[row][c] = ' ';
}

// Clamps to the whole screen, not the scroll region, and cancels a pending wrap. Settling the
// cursor is left to the callers.
void TerminalModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 0, kRows - 1);
  column_ = std::clamp(column, 0, kColumns - 1);
  pendingWrap_ = false;
}

std::string TerminalModel::Row(int row) const { return std::string(cells_[row].begin(), cells_[row].end()); }

std::string TerminalModel::Text(int row) const {
  std::string text = Row(row);
  // A blank row finds npos, and adding 1 wraps it to 0, so the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TerminalModel::Dump() const {
  std::string out;
  // The bars make trailing blanks visible.
  for (int r = 0; r < kRows; ++r) out += "|" + Row(r) + "|\n";
  return out;
}

}  // namespace kal::test
