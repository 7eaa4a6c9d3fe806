#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

}  // namespace
}  // namespace kal
