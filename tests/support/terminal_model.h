// A small model of an xterm-like terminal: it applies the bytes the program
// writes to 25 rows of 80 characters and a cursor, for the control
// sequences ncurses and the painter send, so the benchmark can tell when a
// text is really on the screen and the tests can check a show cell by cell.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kal::test {

class TerminalModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // What a character written in the last column does with the cursor.
  enum class Wrap {
    kPending,    // stays there, and the next character wraps first (am and xenl: xterm, tmux)
    kImmediate,  // moves to the next row at once, scrolling on the last (am without xenl)
    kNone,       // stays there, and the next character overwrites it (no am)
  };

  // What a line feed does with the column: the terminal's driver may turn
  // it into a carriage return and a line feed (onlcr).
  enum class Newline { kKeepsColumn, kReturns };

  explicit TerminalModel(Wrap wrap = Wrap::kPending, Newline lineFeed = Newline::kKeepsColumn);

  // Applies the bytes in order; a sequence may be split across calls.
  void Feed(std::string_view bytes);

  // Row r (0-based, as the games count) as 80 characters.
  std::string Row(int row) const;
  // The same with trailing blanks removed.
  std::string Text(int row) const;
  // The cursor, 0-based.
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // Whether the cursor shows (DEC private mode 25).
  bool CursorVisible() const { return cursorVisible_; }
  // Bells received so far.
  long Bells() const { return bells_; }
  // Control sequences this model does not know (they would make its
  // screen wrong, so the benchmark reports them), and repeats that follow
  // no character.
  long Unknown() const { return unknown_; }
  // Bytes that relied on where a character in the last column left the
  // cursor, where terminals differ (xenl or not, and what each does in
  // the pending wrap): anything but a move that names the row and the
  // column after it. The model plays one terminal; the program must be
  // right on all of them.
  long Unsettled() const { return unsettled_; }
  // All rows, one per line, for a report when a wait fails.
  std::string Dump() const;

 private:
  enum class State { Ground, Escape, Charset, Csi, String, StringEscape };

  void Print(char c);
  void Control(char c);
  void Escape(char c);
  void Csi(char final);
  void LineFeed();
  void ReverseLineFeed();
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  void ClearCells(int row, int from, int to);
  void MoveTo(int row, int column);
  int Parameter(std::size_t index, int fallback) const;
  // Counts an operation that needs the row, the column or both known.
  void Needs(bool row, bool column);

  Wrap wrap_;
  Newline lineFeed_;
  std::array<std::array<char, kColumns>, kRows> cells_;
  int row_ = 0;
  int column_ = 0;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  int top_ = 0;
  int bottom_ = kRows - 1;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  char lastPrinted_ = ' ';
  bool afterCharacter_ = false;  // the last byte was a printed character
  // Whether the row and the column are known since the last character in
  // the last column.
  bool rowSettled_ = true;
  bool columnSettled_ = true;
  long bells_ = 0;
  long unknown_ = 0;
  long unsettled_ = 0;

  State state_ = State::Ground;
  std::string parameters_;  // of the CSI sequence being read
};

}  // namespace kal::test
