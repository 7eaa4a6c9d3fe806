// The painter with its bytes going into a model of the terminal, so that a
// test can check after every show that the terminal holds the screen, cell
// for cell, and its cursor stands where the screen's does. Shared by the
// painter's tests and its fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "support/terminal_model.h"
#include "terminal/painter.h"
#include "terminal/terminal_strings.h"

namespace kal::test {

// The kinds of terminal the painter meets: the strings of their entries
// (those of xterm-256color, tmux-256color and screen as terminfo has them,
// which the strings' own test checks against the entries), and what the
// model plays of what the entries leave open.
struct TerminalKind {
  const char* name;
  TerminalModel::Wrap wrap;
  TerminalModel::Newline lineFeed;
  bool erasesRest;  // el
  bool moves;       // relative moves, hpa and vpa, cr and home
  bool repeats;     // rep, and ech to erase cells
  const char* up1;
  const char* down1;
};
inline constexpr TerminalKind kTerminalKinds[] = {
    {"xterm-256color", TerminalModel::Wrap::kPending, TerminalModel::Newline::kKeepsColumn, true, true, true, "\x1b[A", "\n"},
    {"tmux-256color", TerminalModel::Wrap::kPending, TerminalModel::Newline::kKeepsColumn, true, true, false, "\x1bM", "\n"},
    // screen's strings are tmux-256color's; its line feeds return here.
    {"screen", TerminalModel::Wrap::kPending, TerminalModel::Newline::kReturns, true, true, false, "\x1bM", "\n"},
    {"only cup and el, wrapping at the last column (am without xenl)", TerminalModel::Wrap::kImmediate,
     TerminalModel::Newline::kKeepsColumn, true, false, false, "", ""},
    {"only cup and el, never wrapping (no am)", TerminalModel::Wrap::kNone, TerminalModel::Newline::kKeepsColumn, true,
     false, false, "", ""},
    {"only cup", TerminalModel::Wrap::kPending, TerminalModel::Newline::kKeepsColumn, false, false, false, "", ""},
    {"only cup, wrapping at the last column", TerminalModel::Wrap::kImmediate, TerminalModel::Newline::kKeepsColumn, false,
     false, false, "", ""},
    {"every string, line feeds that return, wrapping at the last column", TerminalModel::Wrap::kImmediate,
     TerminalModel::Newline::kReturns, true, true, true, "\x1b[A", "\n"},
    {"every string, down without a line feed, never wrapping", TerminalModel::Wrap::kNone,
     TerminalModel::Newline::kKeepsColumn, true, true, true, "\x1b[A", "\x1b[B"},
};

// The strings of a terminal of that kind, in the form the strings' loader
// gives them.
inline terminal::TerminalStrings AnsiStrings(const TerminalKind& kind) {
  terminal::TerminalStrings strings;
  const auto csi = [](int n, const char* final) { return "\x1b[" + std::to_string(n) + final; };
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      strings.moves.push_back("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    }
  }
  const auto counted = [&](bool has, int most, const char* final) {
    std::vector<std::string> out(static_cast<std::size_t>(most));
    for (int n = 1; n <= most && has; ++n) out[static_cast<std::size_t>(n - 1)] = csi(n, final);
    return out;
  };
  strings.right = counted(kind.moves, Screen::kColumns - 1, "C");
  strings.left = counted(kind.moves, Screen::kColumns - 1, "D");
  strings.down = counted(kind.moves, Screen::kRows - 1, "B");
  strings.up = counted(kind.moves, Screen::kRows - 1, "A");
  strings.toColumn = counted(kind.moves, Screen::kColumns, "G");
  strings.toRow = counted(kind.moves, Screen::kRows, "d");
  strings.eraseCells = counted(kind.repeats, Screen::kColumns, "X");
  if (kind.moves) {
    strings.right1 = "\x1b[C";
    strings.left1 = "\b";
    strings.up1 = kind.up1;
    strings.down1 = kind.down1;
    strings.lineStart = "\r";
    strings.home = "\x1b[H";
  }
  strings.repeats.resize(Screen::kColumns);
  for (int n = 1; n <= Screen::kColumns && kind.repeats; ++n) strings.repeats[n - 1] = {"A" + csi(n - 1, "b"), 0};
  // As the driver is set while the program holds the terminal: where the
  // model's line feeds return, the painter is told they may.
  strings.lineFeedKeepsColumn = kind.lineFeed == TerminalModel::Newline::kKeepsColumn;
  if (kind.erasesRest) strings.eraseRest = "\x1b[K";
  strings.lastCellScrolls = kind.wrap == TerminalModel::Wrap::kImmediate;
  strings.leaveScreen = "\x1b[?1049l";
  strings.canMove = strings.canClear = true;
  return strings;
}

class PaintedTerminal {
 public:
  explicit PaintedTerminal(const TerminalKind& kind) : PaintedTerminal(kind, AnsiStrings(kind)) {}
  // A terminal of that kind whose entry has `strings`.
  PaintedTerminal(const TerminalKind& kind, terminal::TerminalStrings strings)
      : strings_(std::move(strings)), painter_(strings_), model_(kind.wrap, kind.lineFeed) {}

  // Every show planned afresh, none written from a plan made before.
  void PlanAfresh() { afresh_ = true; }
  long PlansReused() const { return painter_.PlansReused(); }

  // Shows `screen` as the terminal platform does: the rows changed since
  // the screen was last shown, all of them the first time.
  std::string_view Show(const Screen& screen) {
    const bool all = &screen != shownFrom_;
    if (afresh_) painter_.StringsChanged();
    const std::string_view bytes =
        painter_.Paint(terminal::RowsToShow(screen, all, shownGeneration_), screen.CursorRow(),
                       screen.VisibleCursorColumn());
    model_.Feed(bytes);
    shownFrom_ = &screen;
    shownGeneration_ = screen.Generation();
    return bytes;
  }

  // Something other than the painter moves the terminal's cursor (0-based).
  void MoveCursorBehindItsBack(int row, int column) {
    model_.Feed("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
    painter_.CursorUnknown();
  }

  // "" when the terminal shows `screen` and its cursor; otherwise the first
  // difference. Where the bottom-right cell would scroll the terminal, that
  // cell must never have been written, whatever the screen holds there.
  std::string Difference(const Screen& screen) const {
    for (int r = 1; r <= Screen::kRows; ++r) {
      const std::string row = model_.Row(r - 1);
      for (int c = 1; c <= Screen::kColumns; ++c) {
        const char shown = row[c - 1];
        const bool never = strings_.lastCellScrolls && r == Screen::kRows && c == Screen::kColumns;
        const char expected = never ? ' ' : screen.Cell(r, c);
        if (shown != expected) {
          return "row " + std::to_string(r) + " column " + std::to_string(c) + ": shows '" + shown +
                 "', expected '" + expected + "'\n" + model_.Dump();
        }
      }
    }
    if (model_.CursorRow() != screen.CursorRow() - 1 || model_.CursorColumn() != screen.VisibleCursorColumn() - 1) {
      return "cursor at " + std::to_string(model_.CursorRow() + 1) + "," + std::to_string(model_.CursorColumn() + 1) +
             ", expected " + std::to_string(screen.CursorRow()) + "," + std::to_string(screen.VisibleCursorColumn());
    }
    if (model_.Unknown() != 0) return "the model met a sequence it does not know\n" + model_.Dump();
    if (model_.Unsettled() != 0) return "a show relied on where a character in the last column left the cursor";
    return "";
  }

  const TerminalModel& Model() const { return model_; }

 private:
  terminal::TerminalStrings strings_;
  terminal::Painter painter_;
  TerminalModel model_;
  const Screen* shownFrom_ = nullptr;
  std::uint64_t shownGeneration_ = 0;
  bool afresh_ = false;
};

// One step of a random session on the screen, each choice made by
// `pick(n)`, which returns a number from 0 to n - 1: the prints, moves,
// breaks, tabs, scrolls and clears the games make, with texts rich in
// blanks so that rows end blank from many points, runs of one character
// (borders, blanked stretches) long enough to repeat or erase, and places
// near the screen's last row and last column often, where the terminals
// differ.
template <typename Pick>
void RandomStep(Screen& screen, Pick&& pick) {
  const auto text = [&] {
    std::string out(static_cast<std::size_t>(pick(2) == 0 ? pick(12) : pick(90)), ' ');
    if (pick(4) == 0) {
      const char c = pick(2) == 0 ? ' ' : static_cast<char>(0x21 + pick(0x7e - 0x21 + 1));
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = pick(16) == 0 ? '.' : c;
    } else {
      for (char& c : out) c = pick(3) == 0 ? ' ' : static_cast<char>(0x21 + pick(0x7e - 0x21 + 1));
    }
    return out;
  };
  const auto row = [&] { return pick(3) == 0 ? Screen::kRows - pick(2) : 1 + pick(Screen::kRows); };
  const auto column = [&] { return pick(3) == 0 ? Screen::kColumns - pick(10) : 1 + pick(Screen::kColumns); };
  const int step = pick(20);
  if (step == 0) {
    screen.Clear();
  } else if (step <= 5) {
    screen.MoveCursor(row(), column());
  } else if (step <= 12) {
    screen.PrintText(text(), pick(2) == 0);
  } else if (step <= 14) {
    screen.LineBreak();
  } else if (step <= 16) {
    screen.SetCell(row(), column(), static_cast<char>(0x20 + pick(0x5f)));
  } else if (step == 17) {
    screen.TabTo(1 + pick(Screen::kColumns));
  } else if (step == 18) {
    screen.PrintNumber(static_cast<float>(pick(20001) - 10000) / 7.0f, pick(2) == 0);
  }
}

}  // namespace kal::test
