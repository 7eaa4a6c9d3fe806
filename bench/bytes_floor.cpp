#include "bytes_floor.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace kal::bench {

namespace {

using terminal::TerminalStrings;

constexpr int kRows = TerminalStrings::kRows;
constexpr int kColumns = TerminalStrings::kColumns;
// The cost of a string the entry lacks.
constexpr int kNone = 1 << 28;

// What is known of the cursor: its row and its column, 0 where unknown.
struct Cursor {
  int row = 0;
  int column = 0;
};
constexpr int kCursors = (kRows + 1) * (kColumns + 1);
int IndexOf(Cursor c) { return c.row * (kColumns + 1) + c.column; }
Cursor CursorAt(int index) { return {index / (kColumns + 1), index % (kColumns + 1)}; }

int Bytes(const std::string& text) { return text.empty() ? kNone : static_cast<int>(text.size()); }
int BytesAt(const std::vector<std::string>& counted, int count) {
  return count >= 1 && count <= static_cast<int>(counted.size()) ? Bytes(counted[count - 1]) : kNone;
}
int PlaceBytes(const TerminalStrings& s, int row, int column) {
  const std::size_t cell = static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  return cell < s.moves.size() ? Bytes(s.moves[cell]) : kNone;
}

// Every move the entry offers from `from` but the absolute ones (cup and
// home, which the searches take from their cheapest state), as (where the
// cursor goes, bytes). A relative move needs what it moves known.
template <typename Visit>
void Moves(const TerminalStrings& s, Cursor from, Visit&& visit) {
  for (int c = 1; c <= kColumns; ++c) visit(Cursor{from.row, c}, BytesAt(s.toColumn, c));
  for (int r = 1; r <= kRows; ++r) visit(Cursor{r, from.column}, BytesAt(s.toRow, r));
  visit(Cursor{from.row, 1}, Bytes(s.lineStart));
  if (from.column != 0) {
    for (int n = 1; from.column + n <= kColumns; ++n) visit(Cursor{from.row, from.column + n}, BytesAt(s.right, n));
    for (int n = 1; from.column - n >= 1; ++n) visit(Cursor{from.row, from.column - n}, BytesAt(s.left, n));
    if (from.column < kColumns) visit(Cursor{from.row, from.column + 1}, Bytes(s.right1));
    if (from.column > 1) visit(Cursor{from.row, from.column - 1}, Bytes(s.left1));
  }
  if (from.row != 0) {
    for (int n = 1; from.row + n <= kRows; ++n) visit(Cursor{from.row + n, from.column}, BytesAt(s.down, n));
    for (int n = 1; from.row - n >= 1; ++n) visit(Cursor{from.row - n, from.column}, BytesAt(s.up, n));
    if (from.row < kRows) visit(Cursor{from.row + 1, from.column}, Bytes(s.down1));
    if (from.row > 1) visit(Cursor{from.row - 1, from.column}, Bytes(s.up1));
  }
}

// States by their cost, cheapest first; costs are small whole numbers.
class Queue {
 public:
  void Push(int cost, int state) {
    if (cost >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(cost) + 1);
    buckets_[static_cast<std::size_t>(cost)].push_back(state);
  }
  bool Pop(int* cost, int* state) {
    while (at_ < buckets_.size() && buckets_[at_].empty()) ++at_;
    if (at_ == buckets_.size()) return false;
    *cost = static_cast<int>(at_);
    *state = buckets_[at_].back();
    buckets_[at_].pop_back();
    return true;
  }

 private:
  std::vector<std::vector<int>> buckets_;
  std::size_t at_ = 0;
};

// The cheapest bytes to every state of the cursor, from seeds of known
// cost (kNone where none), by moves alone.
std::vector<int> Spread(const TerminalStrings& s, std::vector<int> cost) {
  const int least = *std::min_element(cost.begin(), cost.end());
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      int& to = cost[static_cast<std::size_t>(IndexOf({r, c}))];
      to = std::min(to, least + PlaceBytes(s, r, c));
    }
  }
  int& home = cost[static_cast<std::size_t>(IndexOf({1, 1}))];
  home = std::min(home, least + Bytes(s.home));
  Queue queue;
  for (int i = 0; i < kCursors; ++i) {
    if (cost[static_cast<std::size_t>(i)] < kNone) queue.Push(cost[static_cast<std::size_t>(i)], i);
  }
  int spent = 0, state = 0;
  while (queue.Pop(&spent, &state)) {
    if (spent > cost[static_cast<std::size_t>(state)]) continue;
    Moves(s, CursorAt(state), [&](Cursor to, int bytes) {
      if (bytes >= kNone) return;
      int& there = cost[static_cast<std::size_t>(IndexOf(to))];
      if (spent + bytes < there) {
        there = spent + bytes;
        queue.Push(there, IndexOf(to));
      }
    });
  }
  return cost;
}

// One changed row: from the cursor states it is entered with (their cost
// in `enter`) to those it is left with, everything in it written. A state
// is how far the row is written (the first change not yet written, or
// kColumns + 1 when all are) and what is known of the cursor, kept to the
// row itself (its column, or not even that) or to nowhere known.
std::vector<int> WriteRow(const TerminalStrings& s, int row, const std::string& old, const std::string& text,
                          const std::vector<int>& enter) {
  const bool keepLast = s.lastCellScrolls && row == kRows;
  const int lastWritten = keepLast ? kColumns - 1 : kColumns;
  std::array<int, kColumns + 2> nextChange{};
  nextChange[kColumns + 1] = kColumns + 1;
  for (int c = kColumns; c >= 1; --c) {
    nextChange[c] = c <= lastWritten && text[c - 1] != old[c - 1] ? c : nextChange[c + 1];
  }
  const auto at = [&](int column) { return text[column - 1]; };
  // The row's own cursor states: (row known, column) and (row unknown,
  // column), the column 0 where unknown.
  constexpr int kLocal = 2 * (kColumns + 1);
  const auto local = [](bool rowKnown, int column) { return (rowKnown ? kColumns + 1 : 0) + column; };
  const auto state = [&](int progress, int place) { return progress * kLocal + place; };
  std::vector<int> cost(static_cast<std::size_t>((kColumns + 2) * kLocal), kNone);
  std::vector<bool> placed(kColumns + 2, false);
  Queue queue;
  const auto reach = [&](int progress, int place, int bytes) {
    if (bytes >= kNone) return;
    int& there = cost[static_cast<std::size_t>(state(progress, place))];
    if (bytes < there) {
      there = bytes;
      queue.Push(bytes, state(progress, place));
    }
  };
  const int first = nextChange[1];
  for (int c = 0; c <= kColumns; ++c) {
    reach(first, local(true, c), enter[static_cast<std::size_t>(IndexOf({row, c}))]);
    reach(first, local(false, c), enter[static_cast<std::size_t>(IndexOf({0, c}))]);
  }
  std::vector<int> leave(kCursors, kNone);
  int spent = 0, id = 0;
  while (queue.Pop(&spent, &id)) {
    if (spent > cost[static_cast<std::size_t>(id)]) continue;
    const int progress = id / kLocal;
    const bool rowKnown = id % kLocal > kColumns;
    const int column = id % kLocal - (rowKnown ? kColumns + 1 : 0);
    // The row written: the cursor may leave it from here, or go on
    // writing cells (over what they hold) to move along it.
    if (progress == kColumns + 1) {
      int& out = leave[static_cast<std::size_t>(IndexOf({rowKnown ? row : 0, column}))];
      out = std::min(out, spent);
    }
    // The cheapest state of this progress places the cursor anywhere in
    // the row for a cup (or home) more.
    if (!placed[static_cast<std::size_t>(progress)]) {
      placed[static_cast<std::size_t>(progress)] = true;
      for (int c = 1; c <= kColumns; ++c) reach(progress, local(true, c), spent + PlaceBytes(s, row, c));
      if (row == 1) reach(progress, local(true, 1), spent + Bytes(s.home));
    }
    Moves(s, Cursor{rowKnown ? row : 0, column}, [&](Cursor to, int bytes) {
      if (to.row == 0 || to.row == row) reach(progress, local(to.row == row, to.column), spent + bytes);
    });
    // Writing, where the cursor is known and nothing unwritten lies
    // before it: the cells written hold the new row's text, or blanks
    // where it is blank.
    if (!rowKnown || column == 0 || column > progress) continue;
    const auto after = [&](int end) { return nextChange[std::max(progress, end)]; };
    const auto leftAt = [&](int end) { return end > kColumns ? local(false, 0) : local(true, end); };
    if (column <= lastWritten) {
      reach(after(column + 1), leftAt(column + 1), spent + 1);
      for (int count = 2; column + count - 1 <= lastWritten && at(column + count - 1) == at(column); ++count) {
        const int bytes = count <= static_cast<int>(s.repeats.size()) ? Bytes(s.repeats[count - 1].text) : kNone;
        reach(after(column + count), leftAt(column + count), spent + bytes);
      }
    }
    for (int count = 1; column + count - 1 <= kColumns && at(column + count - 1) == ' '; ++count) {
      reach(after(column + count), local(true, column), spent + BytesAt(s.eraseCells, count));
      if (column + count - 1 == kColumns) reach(kColumns + 1, local(true, column), spent + Bytes(s.eraseRest));
    }
  }
  return leave;
}

}  // namespace

int BytesFloor(const TerminalStrings& strings, const ShownScreen& before, const ShownScreen& after) {
  std::vector<int> cost(kCursors, kNone);
  cost[static_cast<std::size_t>(IndexOf({before.cursorRow, before.cursorColumn}))] = 0;
  for (int r = 1; r <= kRows; ++r) {
    const std::string& old = before.rows[static_cast<std::size_t>(r - 1)];
    const std::string& text = after.rows[static_cast<std::size_t>(r - 1)];
    bool changed = false;
    for (int c = 1; c <= kColumns; ++c) {
      const bool kept = strings.lastCellScrolls && r == kRows && c == kColumns;
      changed = changed || (!kept && old[c - 1] != text[c - 1]);
    }
    if (changed) cost = WriteRow(strings, r, old, text, Spread(strings, cost));
  }
  return Spread(strings, cost)[static_cast<std::size_t>(IndexOf({after.cursorRow, after.cursorColumn}))];
}

Entry LoadEntry(const std::string& term) {
  Entry entry;
  const int fd = open("/dev/null", O_WRONLY);
  int status = 0;
  if (setupterm(const_cast<char*>(term.c_str()), fd, &status) == OK) {
    entry.strings = terminal::LoadTerminalStrings();
    const char* clear = tigetstr(const_cast<char*>("clear"));
    if (clear != nullptr && clear != reinterpret_cast<char*>(-1)) entry.clear = terminal::StripPadding(clear);
    entry.loaded = true;
    del_curterm(cur_term);
  }
  if (fd >= 0) close(fd);
  return entry;
}

}  // namespace kal::bench
