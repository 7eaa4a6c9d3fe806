#include "terminal/rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kal::terminal {
namespace {

TEST(EscapedForMessage, PrintableAsciiStaysAndEveryOtherByteIsEscaped) {
  struct Case {
    std::string term;
    std::string shown;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {" ~", " ~"},                 // 0x20 and 0x7e, the edges of printable ASCII
      {"a\x7f" "b", "a\\x7fb"},     // DEL is not printable
      {"\x1f", "\\x1f"},
      {"\x1b[2J", "\\x1b[2J"},      // an escape sequence never reaches the terminal
      {"back\\slash", "back\\x5cslash"},
      {"\x80\xff", "\\x80\\xff"},
      {"", ""},
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), std::string(64, 'x') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(EscapedForMessage(c.term), c.shown);
  }
}

TEST(TerminalRefusal, InputAndOutputMustBeOneTerminal) {
  struct Case {
    bool input, output, same;
    bool refused;
  };
  const Case cases[] = {
      {true, true, true, false},  {true, true, false, true},  {false, true, false, true},
      {true, false, false, true}, {false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << c.output << c.same);
    EXPECT_EQ(TerminalRefusal(c.input, c.output, c.same) != nullptr, c.refused);
  }
  EXPECT_STREQ(TerminalRefusal(true, true, false), "standard input and output must be the same terminal");
}

TEST(CanShowScreen, NeedsBothCursorPlacementAndClearing) {
  EXPECT_TRUE(CanShowScreen(true, true));
  EXPECT_FALSE(CanShowScreen(true, false));
  EXPECT_FALSE(CanShowScreen(false, true));
  EXPECT_FALSE(CanShowScreen(false, false));
}

TEST(KnownScreenSize, NoSizeIsUnknownAndNoSizeIsTrustedPastTheBounds) {
  struct Case {
    int height, width;
    std::optional<ScreenSize> known;
  };
  const Case cases[] = {
      {25, 80, ScreenSize{25, 80}},
      {1, 1, ScreenSize{1, 1}},
      {0, 0, std::nullopt},  // some terminals before they first set a size
      {0, 80, std::nullopt},
      {25, 0, std::nullopt},
      {-1, 80, std::nullopt},
      {kMaxRows, kMaxColumns, ScreenSize{kMaxRows, kMaxColumns}},
      {30000, 30000, ScreenSize{kMaxRows, kMaxColumns}},
      {40, 30000, ScreenSize{40, kMaxColumns}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
    EXPECT_EQ(KnownScreenSize(c.height, c.width), c.known);
  }
  EXPECT_EQ(kUnknownSize, (ScreenSize{Screen::kRows, Screen::kColumns}));
}

// A poll trusts the last wait only from the moment it ended to just under a
// millisecond later: a wait that ends "in the future" (a clock stepped, a
// time mixed up) is no fresh wait.
TEST(WaitIsFresh, OnlyFromTheWaitsEndToUnderAMillisecondAfter) {
  struct Case {
    double elapsed;
    bool fresh;
  };
  const Case cases[] = {{0, true}, {0.5, true}, {0.999, true}, {1, false}, {600, false},
                        {-0.001, false}, {-0.5, false}, {-1e18, false}, {1e18, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(WaitIsFresh(c.elapsed), c.fresh);
  }
}

// The screen after the end: the rows down to the cursor and any written
// below it, without their trailing blanks.
TEST(KeptText, KeepsTheRowsDownToTheCursorAndAnyWrittenBelow) {
  Screen last;
  last.MoveCursor(2, 3);
  last.PrintText("MENU  ", false);
  last.MoveCursor(5, 1);
  std::array<std::string, Screen::kRows> seen;
  seen.fill(std::string(Screen::kColumns, ' '));
  seen[0].replace(0, 4, "SEEN");
  seen[9].replace(10, 1, "x");

  EXPECT_EQ(KeptText(last, seen, 1, false), "\n  MENU\n\n\n\n");
  EXPECT_EQ(KeptText(last, seen, 1, true), "SEEN\n\n\n\n\n\n\n\n\n          x\n");
  EXPECT_EQ(KeptText(last, seen, 12, true), "SEEN\n\n\n\n\n\n\n\n\n          x\n\n\n");
  last.MoveCursor(25, 80);
  EXPECT_EQ(KeptText(last, seen, 1, false), "\n  MENU" + std::string(23, '\n') + "\n");
}

}  // namespace
}  // namespace kal::terminal
