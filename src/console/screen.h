// The 25 x 80 text screen as the program sees it: cells, cursor and pending
// wrap, with every printing rule of the console. It knows no terminal; a
// platform shows it (see platform.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kal {

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // Rows 1 to 24 scroll; row 25 lies below the text window and never scrolls.
  static constexpr int kWindowRows = 24;
  static constexpr char kBellChar = '\a';

  Screen();

  // All 25 rows blank; cursor at row 1, column 1.
  void Clear();
  // Rows 1..25 and columns 1..80 are valid; anything else is the fatal
  // "Illegal function call" (printed on the screen, then ProgramEnd thrown).
  // `where` names the caller for the note after the message.
  void MoveCursor(int row, int column, std::string_view where = "MoveCursor");
  // Prints one item (the item rule), then a line break if `endLine`.
  // A bell character in the text is passed to `bell` and not written.
  void PrintText(std::string_view text, bool endLine);
  // Prints the value in the number format followed by one space, as one item.
  void PrintNumber(float value, bool endLine);
  // Spaces up to column n (1-based); a line break first when already past it.
  void TabTo(int n);
  // Column 1 of the next row; on rows 24 and 25 the text window scrolls.
  void LineBreak();
  // Writes one character by the one-character rule (pending wrap first).
  void PrintChar(char c);
  // Rows 2..24 move up one row, row 24 becomes blank; row 25 stays.
  void ScrollWindow();
  // Raises the console's fatal error: line break, the message and a note of
  // where, line break, then throws ProgramEnd with a non-zero status.
  [[noreturn]] void Fatal(std::string_view message, std::string_view where);

  // Cursor: row 1..25, logical column 1..81 (81 is the pending wrap).
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // The column where the visible cursor stands (80 during a pending wrap).
  int VisibleCursorColumn() const { return column_ > kColumns ? kColumns : column_; }

  char Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  void SetCell(int row, int column, char c) {
    cells_[row - 1][column - 1] = c;
    rowGeneration_[row - 1] = ++generation_;
  }
  // Row r (1-based) as an 80-character string.
  std::string Row(int row) const;
  // The same without a copy, valid while the screen lives.
  std::string_view RowText(int row) const { return {cells_[row - 1].data(), kColumns}; }
  // All 25 rows, each followed by '\n'.
  std::string Dump() const;

  // Counts every change of a cell or of the cursor: a platform that has
  // shown generation g need not show the screen again while it stays g.
  std::uint64_t Generation() const { return generation_; }
  // True when a cell of row r (1-based) may have changed after generation
  // g: a platform that showed g need only look at these rows again.
  bool RowChangedSince(int row, std::uint64_t g) const { return rowGeneration_[row - 1] > g; }

  // Counts the bells printed; a console rings the terminal for each one.
  using BellHook = void (*)(void* context);
  void SetBellHook(BellHook hook, void* context) {
    bellHook_ = hook;
    bellContext_ = context;
  }

 private:
  std::array<std::array<char, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  BellHook bellHook_ = nullptr;
  void* bellContext_ = nullptr;
  std::uint64_t generation_ = 0;
  // The generation of each row's last change of a cell.
  std::array<std::uint64_t, kRows> rowGeneration_{};
};

}  // namespace kal
