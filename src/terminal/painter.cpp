#include "terminal/painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "console/hot.h"

namespace kal::terminal {

namespace {

// The cost of a way the entry does not offer: more than any show can take,
// and small enough that a few of them added never overflow.
constexpr int kNever = 1 << 20;

int Length(const std::string& text) { return text.empty() ? kNever : static_cast<int>(text.size()); }

int LengthAt(const std::vector<std::string>& counted, int count) {
  return count >= 1 && count <= static_cast<int>(counted.size()) ? Length(counted[count - 1]) : kNever;
}

std::uint64_t Byte(char c) { return static_cast<unsigned char>(c); }

// Eight characters as the bytes of a word, the first the lowest.
std::uint64_t Eight(const char* p) {
  return Byte(p[0]) | Byte(p[1]) << 8 | Byte(p[2]) << 16 | Byte(p[3]) << 24 | Byte(p[4]) << 32 | Byte(p[5]) << 40 |
         Byte(p[6]) << 48 | Byte(p[7]) << 56;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowSeven = 0x7f7f7f7f7f7f7f7f;
constexpr std::uint64_t kBlanks = 0x2020202020202020;
// An odd multiplier whose high bits depend on every bit below them.
constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15;

// The high bit of each byte of `word` that is zero, and no other bit.
std::uint64_t ZeroBytes(std::uint64_t word) { return ~(((word & kLowSeven) + kLowSeven) | word | kLowSeven); }

}  // namespace

Painter::Painter(const TerminalStrings& strings) : strings_(strings) {
  chosen_.reserve(kRows * (kColumns + 2));
  Cleared();
}

void Painter::Cleared() {
  shown_.fill(std::string(kColumns, ' '));
  cursor_ = {1, 1};
}

int Painter::Steps(const std::vector<std::string>& counted, const std::string& one, int count, std::string* out) {
  const int all = LengthAt(counted, count);
  const int each = one.empty() ? kNever : count * static_cast<int>(one.size());
  if (out != nullptr && std::min(all, each) < kNever) {
    if (all <= each) {
      *out += counted[count - 1];
    } else {
      for (int i = 0; i < count; ++i) *out += one;
    }
  }
  return std::min(all, each);
}

bool Painter::Feeds() const {
  return !strings_.lineFeedKeepsColumn && strings_.down1.find('\n') != std::string::npos;
}

int Painter::RepeatCost(int count) const {
  return count <= static_cast<int>(strings_.repeats.size()) ? Length(strings_.repeats[count - 1].text) : kNever;
}

int Painter::Right(int count, std::string* out) const { return Steps(strings_.right, strings_.right1, count, out); }

int Painter::Across(int from, int to, std::string* out) const {
  if (from == to) return 0;
  const int steps = from == 0  ? kNever
                    : from < to ? Right(to - from, nullptr)
                                : Steps(strings_.left, strings_.left1, from - to, nullptr);
  const int column = LengthAt(strings_.toColumn, to);
  const int fromStart = Length(strings_.lineStart) + (to == 1 ? 0 : Right(to - 1, nullptr));
  const int best = std::min({steps, column, fromStart});
  if (out == nullptr || best >= kNever) return best;
  if (steps == best) {
    if (from < to) {
      Right(to - from, out);
    } else {
      Steps(strings_.left, strings_.left1, from - to, out);
    }
  } else if (column == best) {
    *out += strings_.toColumn[to - 1];
  } else {
    *out += strings_.lineStart;
    if (to > 1) Right(to - 1, out);
  }
  return best;
}

int Painter::Upright(int from, int to, std::string* out) const {
  if (from == to) return 0;
  // A line feed that may return moves down only from the first column
  // (Move takes it so).
  static const std::string kNone;
  const std::string& down1 = Feeds() ? kNone : strings_.down1;
  const int steps = to > from ? Steps(strings_.down, down1, to - from, nullptr)
                              : Steps(strings_.up, strings_.up1, from - to, nullptr);
  const int row = LengthAt(strings_.toRow, to);
  const int best = std::min(steps, row);
  if (out == nullptr || best >= kNever) return best;
  if (steps == best) {
    if (to > from) {
      Steps(strings_.down, down1, to - from, out);
    } else {
      Steps(strings_.up, strings_.up1, from - to, out);
    }
  } else {
    *out += strings_.toRow[to - 1];
  }
  return best;
}

int Painter::Move(Place from, Place to, std::string* out) const {
  if (from.column != 0 && from.row == to.row && from.column == to.column) return 0;
  enum class Way { kPlace, kHome, kBoth, kRelative, kFeed } way = Way::kPlace;
  const std::size_t cell = static_cast<std::size_t>((to.row - 1) * kColumns + (to.column - 1));
  int best = cell < strings_.moves.size() ? Length(strings_.moves[cell]) : kNever;
  const auto take = [&](int cost, Way how) {
    if (cost < best) {
      best = cost;
      way = how;
    }
  };
  if (to.row == 1 && to.column == 1) take(Length(strings_.home), Way::kHome);
  if (from.column == 0) {
    // After a character in the last column terminals differ on where the
    // cursor stands: only moves that name the row and the column are sure
    // (a carriage return names the first column).
    take(LengthAt(strings_.toRow, to.row) + Across(0, to.column, nullptr), Way::kBoth);
  } else {
    take(Upright(from.row, to.row, nullptr) + Across(from.column, to.column, nullptr), Way::kRelative);
    if (to.row > from.row && Feeds()) {
      // Line feeds from the first column, which the driver may or may not
      // turn into a carriage return each: the same place either way.
      const int start = from.column == 1 ? 0 : Length(strings_.lineStart);
      take(start + (to.row - from.row) * Length(strings_.down1) + Across(1, to.column, nullptr), Way::kFeed);
    }
  }
  if (out == nullptr || best >= kNever) return best;
  switch (way) {
    case Way::kPlace: *out += strings_.MoveTo(to.row, to.column); break;
    case Way::kHome: *out += strings_.home; break;
    case Way::kBoth:
      *out += strings_.toRow[to.row - 1];
      Across(0, to.column, out);
      break;
    case Way::kRelative:
      // The two are independent; across first, so that a carriage return
      // comes before its line feed.
      Across(from.column, to.column, out);
      Upright(from.row, to.row, out);
      break;
    case Way::kFeed:
      if (from.column != 1) *out += strings_.lineStart;
      for (int i = from.row; i < to.row; ++i) *out += strings_.down1;
      Across(1, to.column, out);
      break;
  }
  return best;
}

bool Painter::PlanRow(RowPlan& plan, std::string_view text, const std::string& old, const RowPlan* before) const {
  const int row = plan.row;
  // Where the last cell scrolls the whole screen, it is never written.
  const int lastWritten = strings_.lastCellScrolls && row == kRows ? kColumns - 1 : kColumns;
  const auto at = [&](int column) { return text[column - 1]; };
  // For each column (1-based): whether it changes, the next column from it
  // on that changes (0: none), the last one up to it that changes, where
  // the run of its character and the run of its blanks end (the column
  // after), and the last column with text.
  std::array<bool, kColumns + 2> changed{};
  std::array<int, kColumns + 2> next{}, previous{}, sameUntil{}, blankUntil{}, stretchEnd{};
  for (int c = 1; c <= lastWritten; ++c) changed[c] = text[c - 1] != old[c - 1];
  next[kColumns + 1] = 0;
  sameUntil[kColumns + 1] = blankUntil[kColumns + 1] = kColumns + 1;
  for (int c = kColumns; c >= 1; --c) {
    next[c] = changed[c] ? c : next[c + 1];
    sameUntil[c] = c < lastWritten && at(c + 1) == at(c) ? sameUntil[c + 1] : c + 1;
    blankUntil[c] = at(c) != ' ' ? c : (c == kColumns ? c + 1 : blankUntil[c + 1]);
  }
  for (int c = 1; c <= kColumns; ++c) previous[c] = changed[c] ? c : previous[c - 1];
  // The first column from c on that ends a stretch of changes (the column
  // after its last change): a repeat is worth ending only there, or where
  // its character's run ends.
  stretchEnd[kColumns + 1] = kColumns + 1;
  for (int c = kColumns; c >= 2; --c) stretchEnd[c] = changed[c - 1] && !changed[c] ? c : stretchEnd[c + 1];
  int lastText = 0;
  for (int c = kColumns; c >= 1 && lastText == 0; --c) {
    if (at(c) != ' ') lastText = c;
  }
  const int first = next[1];
  // A row whose only change is a last cell never written.
  if (first == 0) return false;

  plan.cost.fill(kNever);
  plan.endCount = 0;
  // The cheapest way in from an end of the row before (the cheapest of
  // them first) to column c: an end that has cost as much already is no
  // better.
  const int ends = before == nullptr ? 1 : before->endCount;
  const auto enter = [&](int c) {
    for (int e = 0; e < ends; ++e) {
      const int spent = before == nullptr ? 0 : before->ends[e].cost;
      if (spent >= plan.cost[c]) continue;
      const int cost = spent + Move(before == nullptr ? cursor_ : before->ends[e].place, {row, c}, nullptr);
      if (cost < plan.cost[c]) {
        plan.cost[c] = cost;
        plan.back[c] = {Step::kEnter, 0, 0, static_cast<std::uint8_t>(e)};
      }
    }
  };
  // The row is entered at its first change; or before it, where writing
  // the cells between (a byte each) costs less than the move to the
  // change costs more than the cheapest; or where a short move lands: the
  // first column, the column of the cursor, the column from which the
  // row's end can be erased.
  enter(first);
  const int span = plan.cost[first] - (before == nullptr ? 0 : before->ends[0].cost);
  std::array<bool, kColumns + 2> candidate{};
  for (int c = std::max(1, first - span); c < first; ++c) candidate[c] = true;
  candidate[1] = true;
  if (lastText + 1 <= first) candidate[lastText + 1] = true;
  for (int e = 0; e < ends; ++e) {
    const Place place = before == nullptr ? cursor_ : before->ends[e].place;
    if (place.column >= 1 && place.column <= first) candidate[place.column] = true;
  }
  for (int c = 1; c < first; ++c) {
    if (candidate[c]) enter(c);
  }

  std::array<int, kColumns + 2> endAt;
  endAt.fill(-1);
  const auto finish = [&](Place place, int cost, int column, Finish how, int count) {
    int& index = endAt[place.column];
    if (index < 0) {
      index = plan.endCount++;
    } else if (plan.ends[index].cost <= cost) {
      return;
    }
    plan.ends[index] = {place, cost, static_cast<std::uint8_t>(column), how, static_cast<std::uint8_t>(count)};
  };
  const auto reach = [&](int column, int cost, Back back) {
    if (cost < plan.cost[column]) {
      plan.cost[column] = cost;
      plan.back[column] = back;
    }
  };
  // Writing an unchanged cell again is worth it only near a change: a
  // longer stretch of them costs more than a move over it.
  const int near = Move({0, 0}, {row, kColumns}, nullptr);
  for (int c = 1; c <= kColumns; ++c) {
    const int here = plan.cost[c];
    if (here >= kNever) continue;
    const auto from8 = static_cast<std::uint8_t>(c);
    // Reached by writing an unchanged cell: moving on from the cell before
    // costs no more.
    const bool rewritten = plan.back[c].step == Step::kWrite && !changed[c - 1];
    if (c <= lastWritten && (changed[c] || c - previous[c] <= near || (next[c] != 0 && next[c] - c <= near))) {
      reach(c + 1, here + 1, {Step::kWrite, from8, 0, 0});
      for (int until = c + 2 <= sameUntil[c] ? stretchEnd[c + 2] : kColumns + 2; until <= kColumns + 1;
           until = until < kColumns + 1 ? stretchEnd[until + 1] : kColumns + 2) {
        const int count = std::min(until, sameUntil[c]) - c;
        const int repeat = RepeatCost(count);
        if (repeat < count) reach(c + count, here + repeat, {Step::kRepeat, from8, static_cast<std::uint8_t>(count), 0});
        if (until >= sameUntil[c]) break;
      }
    }
    if (!changed[c]) {
      if (next[c] == 0) {
        finish({row, c}, here, c, Finish::kDone, 0);
      } else if (!rewritten) {
        reach(next[c], here + Move({row, c}, {row, next[c]}, nullptr), {Step::kSkip, from8, 0, 0});
      }
    }
    if (at(c) == ' ') {
      // Erasing the blanks from here through the last change among them,
      // the cursor staying, then moving on to the next change.
      const int last = previous[blankUntil[c] - 1];
      const int erase = last >= c ? LengthAt(strings_.eraseCells, last - c + 1) : kNever;
      if (erase < kNever) {
        const int count = last - c + 1;
        const int then = last < kColumns ? next[last + 1] : 0;
        if (then == 0) {
          finish({row, c}, here + erase, c, Finish::kEraseCells, count);
        } else {
          reach(then, here + erase + Move({row, c}, {row, then}, nullptr),
                {Step::kEraseThenSkip, from8, static_cast<std::uint8_t>(count), 0});
        }
      }
    }
    if (c > lastText && next[c] != 0 && !strings_.eraseRest.empty()) {
      finish({row, c}, here + Length(strings_.eraseRest), c, Finish::kEraseRest, 0);
    }
  }
  if (plan.cost[kColumns + 1] < kNever) finish({row, 0}, plan.cost[kColumns + 1], kColumns + 1, Finish::kDone, 0);

  // The cheapest end first, for the next row's way in; an end that costs a
  // move across the screen more than the cheapest is left out: from the
  // cheapest, such a move reaches any place.
  for (int e = 1; e < plan.endCount; ++e) {
    if (plan.ends[e].cost < plan.ends[0].cost) std::swap(plan.ends[0], plan.ends[e]);
  }
  int kept = 1;
  for (int e = 1; e < plan.endCount; ++e) {
    if (plan.ends[e].cost < plan.ends[0].cost + near) plan.ends[kept++] = plan.ends[e];
  }
  plan.endCount = kept;
  return true;
}

void Painter::StringsChanged() {
  for (Remembered& plan : remembered_) plan.form.clear();
}

KAL_HOT bool Painter::Form(const Rows& rows, const std::array<int, kRows>& changedRows, int count, Place target) {
  if (count > kRowsRemembered) return false;
  key_.resize(static_cast<std::size_t>(4 + count * (kColumns + 1)));
  char* out = key_.data();
  *out++ = static_cast<char>(cursor_.row);
  *out++ = static_cast<char>(cursor_.column);
  *out++ = static_cast<char>(target.row);
  *out++ = static_cast<char>(target.column);
  // Which of the places the form goes to: its words mixed as they are made.
  std::uint64_t mixed =
      static_cast<std::uint64_t>(cursor_.row << 24 | cursor_.column << 16 | target.row << 8 | target.column);
  for (int i = 0; i < count; ++i) {
    const int r = changedRows[i];
    const char* text = rows[r - 1].data();
    const char* old = shown_[r - 1].data();
    // As PlanRow sees the row: changes only up to the last cell written,
    // runs of one character only within them.
    const int lastWritten = strings_.lastCellScrolls && r == kRows ? kColumns - 1 : kColumns;
    *out++ = static_cast<char>(r);
    // Eight cells at a time, each a byte of a word that holds the three
    // for its cell.
    std::array<std::uint64_t, kColumns / 8> form;
    for (int c = 0; c < kColumns; c += 8) {
      const std::uint64_t cells = Eight(text + c);
      const std::uint64_t after = cells >> 8 | (c + 8 < kColumns ? Byte(text[c + 8]) << 56 : 0);
      form[static_cast<std::size_t>(c / 8)] = (~ZeroBytes(cells ^ Eight(old + c)) & kHighBits) >> 7 |
                                              ZeroBytes(cells ^ kBlanks) >> 6 | ZeroBytes(cells ^ after) >> 5;
    }
    // The last cell has no next one; where it is never written, it never
    // changes, and the one before it starts no run.
    std::uint64_t& last = form.back();
    last &= ~(std::uint64_t{4} << 56);
    if (lastWritten < kColumns) last &= ~(std::uint64_t{1} << 56 | std::uint64_t{4} << 48);
    mixed ^= static_cast<std::uint64_t>(r) << 32;
    for (std::size_t w = 0; w < form.size(); ++w) mixed ^= std::rotl(form[w], static_cast<int>(7 * w + 3 * i));
    std::memcpy(out, form.data(), sizeof form);
    out += sizeof form;
  }
  place_ = static_cast<std::size_t>((mixed * kMix) >> 32) % (kRemembered / 2);
  return true;
}

KAL_HOT void Painter::Replay(const Remembered& plan, const Rows& rows) {
  out_ = plan.bytes;
  for (const Written& cells : plan.cells) {
    std::string& shown = shown_[cells.row - 1];
    const std::size_t column = cells.column - 1U;
    switch (cells.how) {
      case Written::kCopy: {
        const char* text = rows[cells.row - 1].data() + column;
        std::copy_n(text, cells.count, out_.begin() + cells.at);
        std::copy_n(text, cells.count, shown.begin() + static_cast<std::ptrdiff_t>(column));
        break;
      }
      case Written::kRepeat: {
        const char c = rows[cells.row - 1][column];
        out_[static_cast<std::size_t>(cells.at)] = c;
        std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(column), cells.count, c);
        break;
      }
      case Written::kErase: std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(column), cells.count, ' '); break;
    }
  }
}

void Painter::Plan(const Rows& rows, const std::array<int, kRows>& changedRows, int count, Place target,
                   Remembered* remembered) {
  int planCount = 0;
  for (int i = 0; i < count; ++i) {
    const int r = changedRows[i];
    RowPlan& plan = plans_[planCount];
    plan.row = r;
    if (PlanRow(plan, rows[r - 1], shown_[r - 1], planCount == 0 ? nullptr : &plans_[planCount - 1])) ++planCount;
  }
  if (planCount == 0) {
    Move(cursor_, target, &out_);
    return;
  }
  const RowPlan& last = plans_[planCount - 1];
  int best = kNever, chosen = 0;
  for (int e = 0; e < last.endCount; ++e) {
    if (last.ends[e].cost >= best) continue;
    const int cost = last.ends[e].cost + Move(last.ends[e].place, target, nullptr);
    if (cost < best) {
      best = cost;
      chosen = e;
    }
  }
  Emit(planCount, chosen, rows, remembered);
  Move(last.ends[chosen].place, target, &out_);
}

KAL_HOT std::string_view Painter::Paint(const Rows& rows, int cursorRow, int cursorColumn) {
  out_.clear();
  const Place target{cursorRow, cursorColumn};
  std::array<int, kRows> changedRows{};
  int changedCount = 0;
  for (int r = 1; r <= kRows; ++r) {
    const std::string_view row = rows[r - 1];
    if (!row.empty() && row != shown_[r - 1]) changedRows[changedCount++] = r;
  }
  if (changedCount == 0) {
    Move(cursor_, target, &out_);
  } else if (!Form(rows, changedRows, changedCount, target)) {
    Plan(rows, changedRows, changedCount, target, nullptr);
  } else {
    // Each form goes to one of two places, so that two forms shown in
    // turn (the prompt and its blank) never push each other out.
    const std::size_t pair = place_ * 2;
    int way = remembered_[pair].form == key_ ? 0 : remembered_[pair + 1].form == key_ ? 1 : -1;
    if (way >= 0) {
      Replay(remembered_[pair + static_cast<std::size_t>(way)], rows);
      ++reused_;
    } else {
      way = 1 - recent_[place_];
      Remembered& remembered = remembered_[pair + static_cast<std::size_t>(way)];
      remembered.cells.clear();
      Plan(rows, changedRows, changedCount, target, &remembered);
      remembered.form = key_;
      remembered.bytes = out_;
    }
    recent_[place_] = static_cast<std::uint8_t>(way);
  }
  cursor_ = target;
  shownRow_ = cursorRow;
  shownColumn_ = cursorColumn;
  return out_;
}

void Painter::Emit(int planCount, int last, const Rows& rows, Remembered* remembered) {
  // Gathered from the end, each plan's columns back to where it was
  // entered, and the end of the plan before that the entry came from.
  std::array<int, kRows> endOf{};
  chosen_.clear();
  int end = last;
  for (int p = planCount - 1; p >= 0; --p) {
    endOf[p] = end;
    const RowPlan& plan = plans_[p];
    int column = plan.ends[end].column;
    for (;;) {
      chosen_.push_back({p, column});
      if (plan.back[column].step == Step::kEnter) break;
      column = plan.back[column].from;
    }
    end = plan.back[column].end;
  }
  // Cells written one after another, each as itself, are one stretch.
  const auto note = [&](Written::How how, int at, int row, int column, int count) {
    if (remembered == nullptr) return;
    std::vector<Written>& cells = remembered->cells;
    if (how == Written::kCopy && !cells.empty()) {
      Written& before = cells.back();
      if (before.how == Written::kCopy && before.row == row && before.column + before.count == column &&
          before.at + before.count == at) {
        ++before.count;
        return;
      }
    }
    cells.push_back({how, static_cast<std::int16_t>(at), static_cast<std::uint8_t>(row),
                     static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(count)});
  };
  for (auto it = chosen_.rbegin(); it != chosen_.rend(); ++it) {
    const RowPlan& plan = plans_[it->plan];
    const std::string_view text = rows[plan.row - 1];
    std::string& old = shown_[plan.row - 1];
    const Back& back = plan.back[it->column];
    const int from = back.from;
    switch (back.step) {
      case Step::kEnter: {
        const Place place = it->plan == 0 ? cursor_ : plans_[it->plan - 1].ends[endOf[it->plan - 1]].place;
        Move(place, {plan.row, it->column}, &out_);
        break;
      }
      case Step::kWrite:
        note(Written::kCopy, static_cast<int>(out_.size()), plan.row, from, 1);
        out_ += text[from - 1];
        old[from - 1] = text[from - 1];
        break;
      case Step::kRepeat: {
        const TerminalStrings::Repeat& repeat = strings_.repeats[back.count - 1];
        const std::size_t start = out_.size();
        out_ += repeat.text;
        out_[start + repeat.at] = text[from - 1];
        note(Written::kRepeat, static_cast<int>(start + repeat.at), plan.row, from, back.count);
        old.replace(from - 1, back.count, back.count, text[from - 1]);
        break;
      }
      case Step::kSkip: Move({plan.row, from}, {plan.row, it->column}, &out_); break;
      case Step::kEraseThenSkip:
        out_ += strings_.eraseCells[back.count - 1];
        old.replace(from - 1, back.count, back.count, ' ');
        note(Written::kErase, 0, plan.row, from, back.count);
        Move({plan.row, from}, {plan.row, it->column}, &out_);
        break;
    }
    const bool lastOfPlan = std::next(it) == chosen_.rend() || std::next(it)->plan != it->plan;
    if (!lastOfPlan) continue;
    const End& finish = plan.ends[endOf[it->plan]];
    if (finish.finish == Finish::kEraseRest) {
      out_ += strings_.eraseRest;
      old.replace(finish.column - 1, std::string::npos, kColumns - finish.column + 1, ' ');
      note(Written::kErase, 0, plan.row, finish.column, kColumns - finish.column + 1);
    } else if (finish.finish == Finish::kEraseCells) {
      out_ += strings_.eraseCells[finish.count - 1];
      old.replace(finish.column - 1, finish.count, finish.count, ' ');
      note(Written::kErase, 0, plan.row, finish.column, finish.count);
    }
  }
}

KAL_HOT Painter::Rows RowsToShow(const Screen& screen, bool all, std::uint64_t since) {
  Painter::Rows rows;
  for (int r = 1; r <= Screen::kRows; ++r) {
    if (all || screen.RowChangedSince(r, since)) rows[r - 1] = screen.RowText(r);
  }
  return rows;
}

}  // namespace kal::terminal
