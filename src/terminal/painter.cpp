#include "terminal/painter.h"

namespace kal::terminal {

Painter::Painter(const TerminalStrings& strings) : strings_(strings) { Cleared(); }

void Painter::Cleared() {
  shown_.fill(std::string(kColumns, ' '));
  cursorRow_ = cursorColumn_ = 1;
}

void Painter::MoveTo(int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  out_ += strings_.MoveTo(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

std::string_view Painter::Paint(const Rows& rows, int cursorRow, int cursorColumn) {
  out_.clear();
  for (int r = 1; r <= kRows; ++r) {
    const std::string_view row = rows[r - 1];
    if (row.empty()) continue;
    std::string& old = shown_[r - 1];
    if (row == old) continue;
    // Only the stretch from the first to the last changed cell is written;
    // when the row is blank from some point of it on, an erase to the end
    // of the row does for the spaces.
    std::size_t first = 0, last = kColumns - 1;
    while (row[first] == old[first]) ++first;
    while (row[last] == old[last]) --last;
    std::size_t end = last + 1;
    bool erase = false;
    const std::size_t lastText = row.find_last_not_of(' ');
    if (!strings_.eraseRest.empty() && (lastText == std::string::npos || lastText < last)) {
      end = (lastText == std::string::npos || lastText < first) ? first : lastText + 1;
      erase = true;
    }
    // Where the last cell scrolls the whole screen, it is never written.
    if (r == kRows && end == kColumns && strings_.lastCellScrolls) --end;
    MoveTo(r, static_cast<int>(first) + 1);
    out_.append(row, first, end - first);
    if (erase) out_ += strings_.eraseRest;
    // A character in the last column leaves the cursor where terminals
    // differ; the next move places it afresh.
    cursorColumn_ = end == kColumns ? 0 : static_cast<int>(end) + 1;
    old.replace(first, end - first, row, first, end - first);
    if (erase) old.replace(end, std::string::npos, kColumns - end, ' ');
  }
  MoveTo(cursorRow, cursorColumn);
  shownRow_ = cursorRow;
  shownColumn_ = cursorColumn;
  return out_;
}

Painter::Rows RowsToShow(const Screen& screen, bool all, std::uint64_t since) {
  Painter::Rows rows;
  for (int r = 1; r <= Screen::kRows; ++r) {
    if (all || screen.RowChangedSince(r, since)) rows[r - 1] = screen.RowText(r);
  }
  return rows;
}

}  // namespace kal::terminal
