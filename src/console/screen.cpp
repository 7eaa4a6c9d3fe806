#include "console/screen.h"

#include <string>

#include "console/hot.h"
#include "console/number_format.h"
#include "console/program_end.h"

namespace kal {

Screen::Screen() { Clear(); }

void Screen::Clear() {
  for (auto& row : cells_) row.fill(' ');
  row_ = 1;
  column_ = 1;
  rowGeneration_.fill(++generation_);
}

KAL_HOT void Screen::MoveCursor(int row, int column, std::string_view where) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    Fatal("Illegal function call", where);
  }
  row_ = row;
  column_ = column;
  ++generation_;
}

void Screen::ScrollWindow() {
  for (int r = 1; r < kWindowRows; ++r) cells_[r - 1] = cells_[r];
  cells_[kWindowRows - 1].fill(' ');
  ++generation_;
  for (int r = 1; r <= kWindowRows; ++r) rowGeneration_[r - 1] = generation_;
}

KAL_HOT void Screen::LineBreak() {
  ++generation_;
  column_ = 1;
  if (row_ >= kWindowRows) {
    // Row 25 lies outside the text window: a break there lands on row 24,
    // which scrolls like a break on row 24 itself.
    row_ = kWindowRows;
    ScrollWindow();
  } else {
    ++row_;
  }
}

void Screen::PrintChar(char c) {
  if (column_ > kColumns) LineBreak();
  if (c == kBellChar) {
    if (bellHook_ != nullptr) bellHook_(bellContext_);
    return;
  }
  cells_[row_ - 1][column_ - 1] = c;
  ++column_;
  rowGeneration_[row_ - 1] = ++generation_;
}

KAL_HOT void Screen::PrintText(std::string_view text, bool endLine) {
  const int length = static_cast<int>(text.size());
  // An item that does not fit into the rest of the line starts on the next
  // one, unless it starts in column 1 anyway.
  if (column_ > 1 && length > kColumns + 1 - column_) LineBreak();
  // As many characters as the row has room for go in at once, as if
  // printed one by one (a generation for each); a bell goes by itself.
  std::size_t next = 0;
  while (next < text.size()) {
    if (column_ > kColumns || text[next] == kBellChar) {
      PrintChar(text[next++]);
      continue;
    }
    auto& row = cells_[row_ - 1];
    const std::size_t from = next;
    while (next < text.size() && column_ <= kColumns && text[next] != kBellChar) row[column_++ - 1] = text[next++];
    generation_ += next - from;
    rowGeneration_[row_ - 1] = generation_;
  }
  if (endLine) LineBreak();
}

void Screen::PrintNumber(float value, bool endLine) { PrintText(FormatNumber(value) + " ", endLine); }

void Screen::TabTo(int n) {
  int target = n < 1 ? 1 : ((n - 1) % kColumns) + 1;
  if (column_ > target) {
    LineBreak();
  }
  while (column_ < target) PrintChar(' ');
}

void Screen::Fatal(std::string_view message, std::string_view where) {
  LineBreak();
  PrintText(std::string(message) + " in " + std::string(where), false);
  LineBreak();
  throw ProgramEnd{kExitFatalError};
}

std::string Screen::Row(int row) const {
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

std::string Screen::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += Row(r) + "\n";
  return out;
}

}  // namespace kal
