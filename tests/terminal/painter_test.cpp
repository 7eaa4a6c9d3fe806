#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "terminal/display.h"
#include "terminal/painted_terminal.h"

namespace kal {
namespace {

using test::PaintedTerminal;
using test::kTerminalKinds;

// Long random sessions, shown after every step or after runs of steps (so
// that a show meets many changes at once), on every kind of terminal: the
// terminal holds the screen after each show, cell for cell and cursor.
TEST(Painter, AfterEveryShowOfARandomSessionTheTerminalHoldsTheScreen) {
  for (const auto& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.name);
    std::mt19937 random(20240917);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Screen screen;
    PaintedTerminal terminal(kind);
    terminal.Show(screen);
    for (int step = 0; step < 4000; ++step) {
      test::RandomStep(screen, pick);
      if (pick(4) != 0) continue;
      // Now and then something else (the notice, ncurses' clear) leaves the
      // terminal's cursor where the painter cannot know it.
      if (pick(10) == 0) terminal.MoveCursorBehindItsBack(pick(Screen::kRows), pick(Screen::kColumns));
      terminal.Show(screen);
      const std::string difference = terminal.Difference(screen);
      ASSERT_EQ(difference, "") << "after step " << step;
    }
  }
}

// The bottom-right cell: where writing it would wrap at once and scroll the
// whole screen up (am without xenl) it is never written, so the screen
// stays put; everywhere else it is written like any cell.
TEST(Painter, TheBottomRightCellIsWrittenUnlessItWouldScrollTheScreen) {
  for (const auto& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.name);
    Screen screen;
    screen.MoveCursor(1, 1);
    screen.PrintText("TOP", false);
    screen.MoveCursor(25, 71);
    screen.PrintText("LAST CELLS", false);  // columns 71 to 80
    PaintedTerminal terminal(kind);
    terminal.Show(screen);
    EXPECT_EQ(terminal.Difference(screen), "");
    const bool scrolls = kind.wrap == test::TerminalModel::Wrap::kImmediate;
    EXPECT_EQ(terminal.Model().Text(24).substr(70), scrolls ? "LAST CELL" : "LAST CELLS");
    EXPECT_EQ(terminal.Model().Text(0), "TOP");
    // The last cell alone changing writes nothing where it would scroll.
    screen.SetCell(25, 80, 'Z');
    const std::string bytes(terminal.Show(screen));
    EXPECT_EQ(bytes.find('Z') != std::string::npos, !scrolls) << bytes;
    EXPECT_EQ(terminal.Difference(screen), "");
  }
}

// The bytes of the shows the games make most, on xterm-256color, on
// tmux-256color and on an entry with only cup and el: each change reached
// the cheapest way the entry offers, and never by a string it lacks.
TEST(Painter, EachChangeTakesTheCheapestWayTheEntryOffers) {
  struct Case {
    const char* what;
    void (*before)(Screen&);
    void (*change)(Screen&);
    std::string bytes[3];  // xterm-256color, tmux-256color, only cup and el
  };
  const Case cases[] = {
      {"nothing changed", [](Screen& s) { s.PrintText("HELLO", false); }, [](Screen&) {}, {"", "", ""}},
      {"a Backspace in the line editor: back, a blank, back",
       [](Screen& s) { s.MoveCursor(12, 1); s.PrintText("  ? 5", false); },
       [](Screen& s) { s.MoveCursor(12, 5); s.PrintText(" ", false); s.MoveCursor(12, 5); },
       {"\b \b", "\b \b", "\x1b[12;5H\x1b[K"}},
      {"the menu's prompt blanked: up, the row erased from its start, down",
       [](Screen& s) { s.MoveCursor(19, 25); s.PrintText("INPUT GAME CHOICE NUMBER", true); },
       [](Screen& s) { s.MoveCursor(19, 25); s.PrintText("                        ", true); },
       {"\x1b[A\x1b[K\n", "\x1bM\x1b[K\n", "\x1b[19;1H\x1b[K\x1b[20;1H"}},
      {"the prompt shown again: up and right (or the place named), back by a return and a line feed",
       [](Screen& s) { s.MoveCursor(20, 1); },
       [](Screen& s) { s.MoveCursor(19, 25); s.PrintText("INPUT GAME CHOICE NUMBER", true); },
       {"\x1b[19;25HINPUT GAME CHOICE NUMBER\r\n", "\x1b[24C\x1bMINPUT GAME CHOICE NUMBER\r\n",
        "\x1b[19;25HINPUT GAME CHOICE NUMBER\x1b[20;1H"}},
      {"cells written again where that is cheaper than a move: from the row's start, and between changes",
       [](Screen& s) { s.MoveCursor(5, 1); s.PrintText("ABCDEFGHIJ", false); },
       [](Screen& s) { s.SetCell(5, 3, 'c'); s.SetCell(5, 6, 'f'); },
       {"\rABcDEf\x1b[4C", "\rABcDEf\x1b[4C", "\x1b[5;3HcDEfGHIJ"}},
      {"a digit and the end of a row: the cells between skipped",
       [](Screen& s) { s.MoveCursor(23, 1); s.PrintText("FIND 54 HIDING QUAIL HORIZONAL? (A-Z) A1", false); },
       [](Screen& s) {
         s.SetCell(23, 7, '3');
         s.MoveCursor(23, 39);
         s.PrintText("  ", false);
         s.MoveCursor(23, 39);
       },
       {"\x1b[7G3\x1b[31C\x1b[K", "\x1b[7G3\x1b[31C\x1b[K", "\x1b[23;7H3\x1b[23;39H\x1b[K"}},
      {"a border: one star repeated where the entry can repeat",
       [](Screen&) {},
       [](Screen& s) { s.MoveCursor(2, 2); s.PrintText(std::string(78, '*'), false); s.MoveCursor(3, 1); },
       {"\n *\x1b[77b\r\n", "\n " + std::string(78, '*') + "\r\n",
        "\x1b[2;2H" + std::string(78, '*') + "\x1b[3;1H"}},
      {"after the last column only moves that name the row and the column: vpa and a return, or cup",
       [](Screen&) {},
       [](Screen& s) { s.SetCell(3, 80, 'X'); s.SetCell(4, 1, 'Y'); s.MoveCursor(4, 2); },
       {"\x1b[3;80HX\x1b[4d\rY", "\x1b[3;80HX\x1b[4d\rY", "\x1b[3;80HX\x1b[4;1HY"}},
  };
  const std::size_t kinds[] = {0, 1, 3};
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
      SCOPED_TRACE(std::string(c.what) + " on " + kTerminalKinds[kinds[k]].name);
      PaintedTerminal terminal(kTerminalKinds[kinds[k]]);
      Screen screen;
      c.before(screen);
      terminal.Show(screen);
      c.change(screen);
      EXPECT_EQ(terminal.Show(screen), c.bytes[k]);
      EXPECT_EQ(terminal.Difference(screen), "");
    }
  }
}

// How a show's bytes reach the first cell they write, told by how they
// begin.
enum class Way { kCup, kHpa, kReturn, kRelative, kBackspace, kWrittenAgain };

Way WayOf(const std::string& bytes) {
  if (bytes.rfind("\r", 0) == 0) return Way::kReturn;
  if (bytes.rfind("\b", 0) == 0) return Way::kBackspace;
  if (bytes.rfind("\x1bM", 0) == 0 || bytes.rfind("\n", 0) == 0) return Way::kRelative;
  if (bytes.rfind("\x1b[", 0) != 0) return Way::kWrittenAgain;
  const std::size_t end = bytes.find_first_not_of("0123456789;", 2);
  const char final = end == std::string::npos ? '\0' : bytes[end];
  if (final == 'H') return Way::kCup;
  if (final == 'G') return Way::kHpa;
  return Way::kRelative;
}

// Each way to a changed cell, in a place where it is the cheapest the
// entry offers: one row shown, the cursor standing somewhere, then the row
// changed and the cursor placed after the change. The show takes that way,
// in exactly these bytes, and the terminal holds the screen after it.
TEST(Painter, EachWayToACellIsTakenWhereItIsTheCheapest) {
  struct Case {
    const char* what;
    std::size_t kind;
    void (*entry)(terminal::TerminalStrings&);  // what the entry lacks, or null
    int row;
    const char* old;
    int cursorRow, cursorColumn;
    const char* now;
    int targetRow, targetColumn;
    Way way;
    const char* bytes;
  };
  const auto noColumnMoves = [](terminal::TerminalStrings& s) {
    s.toColumn.assign(s.toColumn.size(), "");
    s.left.assign(s.left.size(), "");
  };
  const Case cases[] = {
      {"cup: far down and across, where vpa and hpa or a count of rows and one of columns are longer", 0, nullptr,
       20, "", 5, 10, "                                       X", 20, 41, Way::kCup, "\x1b[20;40HX"},
      {"hpa: far to the left, to a column of one digit", 0, nullptr, 10, "", 10, 50, "    X", 10, 6, Way::kHpa,
       "\x1b[5GX"},
      {"a carriage return: to the first column", 0, nullptr, 10, "ABC", 10, 60, "xBC", 10, 2, Way::kReturn, "\rx"},
      {"a carriage return, a line feed that returns, and a move right: into the row below", 2, nullptr, 11, "",
       10, 75, "         X", 11, 11, Way::kReturn, "\r\n\x1b[9CX"},
      {"a carriage return and a move right, where the entry has no hpa and moves left a cell at a time", 0,
       noColumnMoves, 10, "", 10, 60,
       "         X", 10, 11, Way::kReturn, "\r\x1b[9CX"},
      {"moves from where the cursor stands: right by a count", 0, nullptr, 10, "", 10, 10,
       "                             X", 10, 31, Way::kRelative, "\x1b[20CX"},
      {"moves from where the cursor stands: up a row", 0, nullptr, 10, "", 11, 30,
       "                             X", 10, 31, Way::kRelative, "\x1b[AX"},
      {"moves from where the cursor stands: reverse index up a row, on tmux", 1, nullptr, 10, "", 11, 30,
       "                             X", 10, 31, Way::kRelative, "\x1bMX"},
      {"moves from where the cursor stands: a line feed down a row, in the same column", 0, nullptr, 11, "", 10, 30,
       "                             X", 11, 31, Way::kRelative, "\nX"},
      {"backspaces: two cells back", 0, nullptr, 10, "ABCDEFGH", 10, 8, "ABCDExGH", 10, 7, Way::kBackspace,
       "\b\bx"},
      {"cells written again: three unchanged cells before the change", 0, nullptr, 10, "ABCDEFGH", 10, 4,
       "ABCDEFgH", 10, 8, Way::kWrittenAgain, "DEFg"},
  };
  for (const Case& c : cases) {
    const test::TerminalKind& kind = kTerminalKinds[c.kind];
    SCOPED_TRACE(std::string(c.what) + " on " + kind.name);
    terminal::TerminalStrings strings = test::AnsiStrings(kind);
    if (c.entry != nullptr) c.entry(strings);
    PaintedTerminal terminal(kind, strings);
    Screen screen;
    screen.MoveCursor(c.row, 1);
    screen.PrintText(c.old, false);
    screen.MoveCursor(c.cursorRow, c.cursorColumn);
    terminal.Show(screen);
    ASSERT_EQ(terminal.Difference(screen), "");
    screen.MoveCursor(c.row, 1);
    screen.PrintText(c.now, false);
    screen.MoveCursor(c.targetRow, c.targetColumn);
    const std::string bytes(terminal.Show(screen));
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(WayOf(bytes), c.way);
    EXPECT_EQ(terminal.Difference(screen), "");
  }
}

// Shows made again and again in a few forms with other characters (a
// prompt blinking, digits typed and rubbed out, a border drawn and
// erased, the bottom row's last cells), among random steps and moves of
// the cursor by something else, on every kind of terminal: each show
// written from a plan made before is byte for byte the show planned
// afresh, and the terminal holds the screen.
TEST(Painter, AShowWrittenFromAPlanMadeBeforeIsTheShowPlannedAfresh) {
  struct Stretch {
    int row, column, length;
  };
  const Stretch stretches[] = {{19, 25, 24}, {12, 4, 3}, {25, 71, 10}, {1, 1, 80},
                               {23, 39, 2},  {5, 78, 3}, {25, 80, 1}};
  for (const auto& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.name);
    std::mt19937 random(20250102);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Screen screen;
    PaintedTerminal remembering(kind);
    PaintedTerminal afresh(kind);
    afresh.PlanAfresh();
    for (int step = 0; step < 5000; ++step) {
      if (pick(40) == 0) {
        test::RandomStep(screen, pick);
      } else {
        // The stretch blank, or its text in one of a few forms: letters or
        // digits no two alike side by side, or one character repeated.
        const Stretch& at = stretches[pick(static_cast<int>(std::size(stretches)))];
        if (pick(3) == 0) {
          // The same change from another place of the cursor, near the
          // stretch or anywhere.
          const int row = pick(2) == 0 ? at.row + pick(3) - 1 : 1 + pick(Screen::kRows);
          screen.MoveCursor(std::clamp(row, 1, Screen::kRows), 1 + pick(Screen::kColumns));
          const std::string bytes(remembering.Show(screen));
          ASSERT_EQ(bytes, afresh.Show(screen)) << "after step " << step;
        }
        std::string text(static_cast<std::size_t>(at.length), ' ');
        const int how = pick(4);
        const int shift = pick(90);
        for (std::size_t i = 0; i < text.size(); ++i) {
          const int n = static_cast<int>(i) + shift;
          if (how == 1) text[i] = static_cast<char>('A' + n % 26);
          if (how == 2) text[i] = i % 5 == 4 ? ' ' : static_cast<char>('0' + n % 10);
          if (how == 3) text[i] = static_cast<char>('!' + shift);
        }
        screen.MoveCursor(at.row, at.column);
        screen.PrintText(text, false);
        if (pick(2) == 0) screen.MoveCursor(20, 1);
      }
      if (pick(3) == 0) continue;  // more changes in the next show
      if (pick(20) == 0) {
        // The cursor moved by something else: a show from where it is not
        // known is another form.
        const int row = pick(Screen::kRows);
        const int column = pick(Screen::kColumns);
        remembering.MoveCursorBehindItsBack(row, column);
        afresh.MoveCursorBehindItsBack(row, column);
      }
      const std::string bytes(remembering.Show(screen));
      ASSERT_EQ(bytes, afresh.Show(screen)) << "after step " << step;
      ASSERT_EQ(remembering.Difference(screen), "") << "after step " << step;
    }
    EXPECT_GT(remembering.PlansReused(), 50);
    EXPECT_EQ(afresh.PlansReused(), 0);
  }
}

// The entry's strings change (the terminal is opened, its entry read):
// the prompt's blink, planned before with xterm's strings, is planned
// again with the new ones.
TEST(Painter, APlanMadeWithOtherStringsIsNotUsed) {
  terminal::Display display(test::AnsiStrings(kTerminalKinds[0]));
  Screen screen;
  const auto blink = [&](const char* text) {
    screen.MoveCursor(19, 25);
    screen.PrintText(text, true);
    return std::string(display.Show(screen));
  };
  const char* prompt = "INPUT GAME CHOICE NUMBER";
  const char* blank = "                        ";
  blink(prompt);
  blink(blank);
  blink(prompt);
  EXPECT_EQ(blink(blank), "\x1b[A\x1b[K\n");
  display.SetStrings(test::AnsiStrings(kTerminalKinds[3]));  // only cup and el
  EXPECT_EQ(blink(prompt), "\x1b[19;25HINPUT GAME CHOICE NUMBER\x1b[20;1H");
  EXPECT_EQ(blink(blank), "\x1b[19;1H\x1b[K\x1b[20;1H");
}

}  // namespace
}  // namespace kal
