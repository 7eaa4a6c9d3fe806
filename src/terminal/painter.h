// Brings the terminal from the rows it shows to the rows of a new screen,
// in the bytes of one write, and as few of them as the terminal's strings
// allow: the changed rows from the top, each from left to right, every
// changed stretch reached by the cheapest way the entry offers (an
// absolute or relative move, a carriage return, a line feed where the
// driver leaves it one, a backspace, or writing over cells that stay as
// they are), written as it is or as a repeat of one character, its blanks
// erased where an erase is shorter, and the cursor placed where the
// screen has it. A change made before in the same form (the menu's blink,
// a key typed and rubbed out) is written as it was planned then. Pure: it
// knows the terminal only by its strings and writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

  // `strings` must outlive the painter, and the painter must hear of any
  // change to them (StringsChanged). The terminal starts cleared.
  explicit Painter(const TerminalStrings& strings);

  // The bytes that bring the terminal to `rows` with the cursor at
  // (cursorRow, cursorColumn), 1-based; empty when nothing changes. The
  // view stays valid until the next Paint (the buffers are kept, so a
  // blink allocates nothing).
  std::string_view Paint(const Rows& rows, int cursorRow, int cursorColumn);
  // The terminal has been cleared, its cursor at the top left.
  void Cleared();
  // Something else has moved the terminal's cursor: the next show places
  // it afresh.
  void CursorUnknown() { cursor_ = {0, 0}; }
  // The terminal's strings have changed: no plan made for the old ones is
  // used again.
  void StringsChanged();

  // How many shows were written from a plan made before.
  long PlansReused() const { return reused_; }

  // What the terminal shows, and the cursor the last show asked for.
  const std::array<std::string, kRows>& Shown() const { return shown_; }
  int ShownCursorRow() const { return shownRow_; }
  int ShownCursorColumn() const { return shownColumn_; }

 private:
  // A cursor position, 1-based; column 0 where the terminal's cursor is
  // not known (after a character in the last column, or a move by
  // something else), which only an absolute move leaves.
  struct Place {
    int row = 0, column = 0;
  };
  // How the plan reached a column of a row: entered from the row before
  // (or the cursor of the last show), wrote the character there, repeated
  // it `count` times, moved on over unchanged cells, or erased `count`
  // blanks from `from` and then moved on.
  enum class Step : std::uint8_t { kEnter, kWrite, kRepeat, kSkip, kEraseThenSkip };
  // How a row's plan can finish: with everything written, the cursor where
  // it stands; with an erase of the row's end; with an erase of `count`
  // cells, the cursor staying where they start.
  enum class Finish : std::uint8_t { kDone, kEraseRest, kEraseCells };
  struct Back {
    Step step = Step::kEnter;
    std::uint8_t from = 0;   // the column the step starts at
    std::uint8_t count = 0;  // of a repeat or an erase
    std::uint8_t end = 0;    // for kEnter: which end of the row before
  };
  struct End {
    Place place;
    int cost = 0;
    std::uint8_t column = 0;  // the column the finish starts at
    Finish finish = Finish::kDone;
    std::uint8_t count = 0;
  };
  // The cheapest plans for one changed row: the bytes to reach each column
  // with every changed cell to its left written (column kColumns + 1: past
  // the last one, the cursor not known), and the ways to finish the row.
  struct RowPlan {
    int row = 0;
    std::array<int, kColumns + 2> cost{};
    std::array<Back, kColumns + 2> back{};
    std::array<End, kColumns + 2> ends{};
    int endCount = 0;
  };

  // The bytes of the cheapest move from `from` to `to`; appended to `out`
  // unless it is null.
  int Move(Place from, Place to, std::string* out) const;
  // The same within a row (from column 0: not knowing the column), and
  // within a column.
  int Across(int from, int to, std::string* out) const;
  int Upright(int from, int to, std::string* out) const;
  int Right(int count, std::string* out) const;
  // The bytes of a move by `count` cells: the counted string, or the one
  // for a single cell `count` times, whichever is shorter.
  static int Steps(const std::vector<std::string>& counted, const std::string& one, int count, std::string* out);
  // Whether the entry's move down by one is a line feed that the driver
  // may turn into a carriage return and a line feed.
  bool Feeds() const;
  int RepeatCost(int count) const;

  // Plans the row of `plan` (its new text over `old`), entered from the
  // ends of the plan before (or from the cursor when `before` is null);
  // false when nothing in it is to be written.
  bool PlanRow(RowPlan& plan, std::string_view text, const std::string& old, const RowPlan* before) const;
  // Plans the changed rows (numbered in `changedRows`) and writes them
  // out, the cursor then brought to `target`; noting in `remembered`, unless
  // it is null, how each cell came to be written.
  struct Remembered;
  void Plan(const Rows& rows, const std::array<int, kRows>& changedRows, int count, Place target,
            Remembered* remembered);
  // Writes the plans out, from the end `last` of the last one.
  void Emit(int planCount, int last, const Rows& rows, Remembered* remembered);

  // A show's change in the form its plan depends on: where the cursor
  // stands and is to stand, and for each changed row its number and, cell
  // by cell, whether the cell changes, is blank, and is the same as the
  // next one; the characters themselves only fill the bytes in. Written
  // into `key_`, and the pair of places it goes to into `place_`; false
  // for a change too large to be worth remembering.
  bool Form(const Rows& rows, const std::array<int, kRows>& changedRows, int count, Place target);
  // A stretch of `count` cells from a column, written as they are (their
  // characters at `at` in the bytes), as one character repeated (it at
  // `at`), or erased.
  struct Written {
    enum How : std::uint8_t { kCopy, kRepeat, kErase } how;
    std::int16_t at;
    std::uint8_t row, column, count;
  };
  // The plan of a show made before: its form, its bytes with the
  // characters of the show it was made for, and where they came from.
  struct Remembered {
    std::string form;
    std::string bytes;
    std::vector<Written> cells;
  };
  // Writes the show from a plan made before for the same form.
  void Replay(const Remembered& plan, const Rows& rows);

  const TerminalStrings& strings_;
  std::array<std::string, kRows> shown_;
  int shownRow_ = 1, shownColumn_ = 1;
  Place cursor_{1, 1};
  // The steps of the plan chosen, gathered from its end.
  struct Chosen {
    int plan;
    int column;
  };
  std::vector<Chosen> chosen_;
  std::string out_;
  // The plans made, each form in one of a pair of places: a plan made for
  // a new form takes the place of the one of the pair used less lately
  // (`recent_`: which one was used last). Shows of many rows at once (a
  // new screen) are not remembered: they are seldom made twice in one form.
  static constexpr std::size_t kRemembered = 64;
  static constexpr int kRowsRemembered = 4;
  std::array<Remembered, kRemembered> remembered_;
  std::array<std::uint8_t, kRemembered / 2> recent_{};
  std::string key_;
  std::size_t place_ = 0;
  long reused_ = 0;
  // Last, as a show replayed from a remembered plan never looks at them:
  // what it does look at stays together, on fewer pages.
  std::array<RowPlan, kRows> plans_;
};

// The rows of `screen` a show must look at: all of them when `all` (a
// screen not shown before), otherwise those changed after generation
// `since`, the one last shown.
Painter::Rows RowsToShow(const Screen& screen, bool all, std::uint64_t since);

}  // namespace kal::terminal
