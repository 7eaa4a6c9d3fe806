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

// The bytes of a few shows, as they go to the terminal: the changed
// stretch of each row and nothing more, an erase for a row's blank end, the
// cursor moved only when it is not already where the screen has it.
TEST(Painter, AShowWritesOnlyTheChangedStretchOfEachRow) {
  PaintedTerminal terminal(kTerminalKinds[0]);
  Screen screen;
  EXPECT_EQ(terminal.Show(screen), "");  // a blank screen over a blank terminal
  struct Step {
    const char* what;
    void (*change)(Screen&);
    const char* bytes;
  };
  const Step steps[] = {
      {"a text, the cursor after it", [](Screen& s) { s.MoveCursor(3, 5); s.PrintText("HELLO WORLD", false); },
       "\x1b[3;5HHELLO WORLD"},
      {"nothing changed", [](Screen&) {}, ""},
      {"the row's end blanked", [](Screen& s) { s.MoveCursor(3, 10); s.PrintText("      ", false); },
       "\x1b[3;11H\x1b[K\x1b[3;16H"},
      {"one cell inside", [](Screen& s) { s.SetCell(3, 6, 'A'); }, "\x1b[3;6HA\x1b[3;16H"},
      {"two rows", [](Screen& s) { s.MoveCursor(1, 1); s.PrintText("AB", false); s.MoveCursor(25, 1); },
       "\x1b[1;1HAB\x1b[25;1H"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(screen);
    EXPECT_EQ(terminal.Show(screen), step.bytes);
    EXPECT_EQ(terminal.Difference(screen), "");
  }
}

}  // namespace
}  // namespace kal
