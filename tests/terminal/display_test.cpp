#include "terminal/display.h"

#include <gtest/gtest.h>

#include "terminal/painted_terminal.h"

namespace kal::terminal {
namespace {

using test::TerminalModel;

// What the player saw comes back whole after the terminal is cleared (a
// resize, a resume), the cursor where the last show put it.
TEST(Display, ARepaintAfterAClearBringsBackWhatThePlayerSaw) {
  Display display(test::AnsiStrings(test::kTerminalKinds[0]));
  TerminalModel terminal;
  Screen screen;
  screen.MoveCursor(3, 28);
  screen.PrintText("KALVENTORIUMSPLENDAX", true);
  screen.MoveCursor(25, 79);
  screen.PrintText("AB", false);
  screen.MoveCursor(18, 24);
  terminal.Feed(display.Show(screen));
  terminal.Feed("\x1b[H\x1b[2J");
  terminal.Feed(display.Repaint());
  for (int r = 1; r <= Screen::kRows; ++r) EXPECT_EQ(terminal.Row(r - 1), screen.Row(r)) << r;
  EXPECT_EQ(terminal.CursorRow(), 17);
  EXPECT_EQ(terminal.CursorColumn(), 23);
}

TEST(Display, ItKnowsWhenAScreenIsShownUnchanged) {
  Display display(test::AnsiStrings(test::kTerminalKinds[0]));
  Screen screen, other;
  EXPECT_FALSE(display.Shows(screen));
  display.Show(screen);
  EXPECT_TRUE(display.Shows(screen));
  EXPECT_FALSE(display.Shows(other));
  screen.MoveCursor(2, 2);  // a cursor move is a change too
  EXPECT_FALSE(display.Shows(screen));
}

}  // namespace
}  // namespace kal::terminal
