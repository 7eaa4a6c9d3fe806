/*
 * Checks how a 25 by 80 text screen places output, with rows and columns counted from 1. Printing
 * moves a cursor that may rest at column 81, a pending wrap: the row is full, but the break waits
 * for the next output. Rows 1 to 24 scroll as a window, and row 25 stays in place. Changes raise a
 * generation number, and rows can be asked whether they changed after a given one. The tests drive
 * a Screen directly, then read back its cells, cursor and marks.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/program_end.h"

namespace kal {
namespace {

std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.Row(row);
  // A blank row gives npos, and npos + 1 is 0, so the whole string is erased and the result is
  // empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(ScreenItemRule, ItemsBreakOnlyWhenTheyDoNotFitTheRestOfTheLine) {
  struct Case {
    int startColumn;
    std::string text;
    int row, column;  // where the item's first character lands
    int endRow, endColumn;
  };
  // An item breaks first when it is longer than 81 minus the cursor column, unless the cursor is
  // in column 1. From column 75 there are 6 cells left for 8 characters, from column 73 exactly 8.
  // The 128 characters put 80 on row 1 and 48 on row 2, which leaves the cursor at column 49.
  const Case cases[] = {
      {75, "ABCDEFGH", 2, 1, 2, 9},    // 8 from column 75 do not fit
      {73, "ABCDEFGH", 1, 73, 1, 81},  // 8 from column 73 fit, pending wrap
      {1, std::string(80, 'x'), 1, 1, 1, 81},
      {1, std::string(128, 'y'), 1, 1, 2, 49},  // from column 1 it simply wraps
      {10, "", 1, 10, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " from column " + std::to_string(c.startColumn));
    Screen screen;
    screen.MoveCursor(1, c.startColumn);
    screen.PrintText(c.text, false);
    // An empty item has no first character to look for; only the unmoved cursor is checked.
    if (!c.text.empty()) {
      EXPECT_EQ(screen.Cell(c.row, c.column), c.text[0]);
    }
    EXPECT_EQ(screen.CursorRow(), c.endRow);
    EXPECT_EQ(screen.CursorColumn(), c.endColumn);
  }
}

// Ten characters from column 71 fill the row to column 80. The line end must use up the pending
// wrap and go to row 4; wrapping first and then breaking would end on row 5 and leave row 4 empty.
TEST(ScreenItemRule, TextEndingInColumn80AndLineEndedLeavesNoEmptyRow) {
  Screen screen;
  screen.MoveCursor(3, 71);
  screen.PrintText("0123456789", true);
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.PrintText("NEXT", false);
  EXPECT_EQ(Trimmed(screen, 4), "NEXT");
}

// The number 12 prints as four characters, with a space on either side. From column 78 only three
// cells are left, so the whole item moves down and no digit is split off.
TEST(ScreenItemRule, NumberOfFourCharactersFromColumn78MovesToTheNextRow) {
  Screen screen;
  screen.MoveCursor(5, 78);
  screen.PrintNumber(12, false);
  EXPECT_EQ(screen.Row(6).substr(0, 4), " 12 ");
  EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(ScreenScrolling, LineBreakOnRow24ScrollsTheWindowAndKeepsRow25) {
  for (int startRow : {24, 25}) {
    SCOPED_TRACE(startRow);
    Screen screen;
    // Rows 1 to 25 get the letters A to Y in column 1, so a letter tells which row its contents
    // came from.
    for (int r = 1; r <= 25; ++r) screen.SetCell(r, 1, static_cast<char>('A' + r - 1));
    screen.MoveCursor(startRow, 5);
    screen.LineBreak();
    EXPECT_EQ(screen.CursorRow(), 24);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.Cell(1, 1), 'B');   // row 1's contents are lost
    EXPECT_EQ(screen.Cell(23, 1), 'X');  // row 24 moved up
    EXPECT_EQ(screen.Cell(24, 1), ' ');  // row 24 is blank
    EXPECT_EQ(screen.Cell(25, 1), 'Y');  // row 25 never scrolls
  }
}

// The text starts in column 1, so the item rule does not break it. Eighty characters fill row 24,
// the 81st forces the scroll that carries them to row 23, and five land on the new row 24.
TEST(ScreenScrolling, WrappingOnRow24Scrolls) {
  Screen screen;
  screen.SetCell(1, 1, 'T');
  screen.MoveCursor(24, 1);
  screen.PrintText(std::string(85, 'w'), false);
  EXPECT_EQ(screen.Cell(1, 1), ' ');
  EXPECT_EQ(Trimmed(screen, 23), std::string(80, 'w'));
  EXPECT_EQ(Trimmed(screen, 24), std::string(5, 'w'));
}

TEST(ScreenTab, TabToPrintsSpacesUpToTheColumnOrBreaksFirst) {
  struct Case {
    int from, n, row, column;
  };
  // Columns past 80 count on from 1 again: 105 means 25, reached on the same row from column 5,
  // while 81 means 1, which lies behind the cursor and so needs a break. 0 is taken as column 1
  // too.
  const Case cases[] = {
      {1, 30, 1, 30}, {30, 30, 1, 30}, {40, 24, 2, 24}, {5, 0, 2, 1}, {5, 81, 2, 1}, {5, 105, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.n));
    Screen screen;
    screen.MoveCursor(1, 1);
    // Printing one character fewer than the start column leaves the cursor exactly there, as
    // nothing is printed for column 1.
    screen.PrintText(std::string(c.from - 1, 'x'), false);
    screen.TabTo(c.n);
    EXPECT_EQ(screen.CursorRow(), c.row);
    EXPECT_EQ(screen.CursorColumn(), c.column);
  }
}

// From column 3 to column 8 the tab writes five spaces, over columns 3 to 7. The mark in column 8
// stays, since the cursor stops there without writing.
TEST(ScreenTab, SpacesOverwriteWhatWasThere) {
  Screen screen;
  screen.PrintText(std::string(20, '#'), false);
  screen.MoveCursor(1, 3);
  screen.TabTo(8);
  EXPECT_EQ(Trimmed(screen, 1), "##     #############");
}

// Column 81 is reported only by CursorColumn; the visible cursor stays on column 80. Moving to
// column 80 drops the pending wrap, so Z replaces H there and does not go to row 3.
TEST(ScreenCursor, MoveCursorCancelsThePendingWrap) {
  Screen screen;
  screen.MoveCursor(2, 73);
  screen.PrintText("ABCDEFGH", false);
  EXPECT_EQ(screen.CursorColumn(), 81);
  EXPECT_EQ(screen.VisibleCursorColumn(), 80);
  screen.MoveCursor(2, 80);
  screen.PrintText("Z", false);
  EXPECT_EQ(screen.Row(2).substr(72), "ABCDEFGZ");
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(ScreenCursor, OffTheScreenIsTheFatalError) {
  // Each pair is one step outside a single limit, with the other coordinate valid.
  const int bad[][2] = {{26, 1}, {0, 1}, {1, 0}, {1, 81}};
  for (const auto& position : bad) {
    SCOPED_TRACE(std::to_string(position[0]) + "," + std::to_string(position[1]));
    Screen screen;
    screen.MoveCursor(10, 5);
    try {
      screen.MoveCursor(position[0], position[1], "PositionCursor");
      // FAIL returns from the test, so the checks below run only after the exception was caught.
      FAIL() << "no fatal error";
    } catch (const ProgramEnd& end) {
      EXPECT_NE(end.status, 0);
    }
    // The refused move leaves the cursor's old place in force: from row 10, column 5 the message
    // starts on a fresh row 11 and ends its line, giving row 12.
    EXPECT_EQ(Trimmed(screen, 11), "Illegal function call in PositionCursor");
    EXPECT_EQ(screen.CursorRow(), 12);
  }
  // The limits are inclusive: the last cell of the bottom row is a valid position.
  Screen screen;
  screen.MoveCursor(25, 80);
  EXPECT_EQ(screen.CursorRow(), 25);
}

// A bell takes no cell but counts as one character for the item rule. At column 10 it fits; at
// column 81 there are 0 cells left, so the line breaks before it rings.
TEST(ScreenBell, BellWritesNothingAndBreaksOnlyAPendingWrap) {
  int rung = 0;
  Screen screen;
  screen.SetBellHook([](void* count) { ++*static_cast<int*>(count); }, &rung);
  screen.MoveCursor(4, 10);
  screen.PrintText("\a", false);
  EXPECT_EQ(rung, 1);
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.Cell(4, 10), ' ');
  screen.MoveCursor(4, 80);
  screen.PrintText("X", false);
  screen.PrintText("\a", false);  // the bell after a pending wrap breaks first
  EXPECT_EQ(rung, 2);
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// A text goes in a row's stretch at a time; the screen, the cursor, the
// count of changes, the rows marked and the bells are what printing it
// character by character gives (the item rule first, as for any text).
TEST(ScreenText, PrintingAStretchAtATimeIsPrintingEachCharacter) {
  struct Case {
    int row, column;
    std::string text;
    bool endLine;
  };
  const std::string longer(170, 'L');
  // Bells count in an item's length: "a\ab\a\ac" has six characters, so from column 78 it breaks
  // first although only three would show. The 170 characters span three rows, which scrolls when
  // started on row 24 or 25.
  const Case cases[] = {
      {19, 25, "INPUT GAME CHOICE NUMBER", true}, {3, 1, longer, false},      {24, 1, longer, true},
      {25, 1, longer, false},                   {5, 78, "a\ab\a\ac", false}, {7, 80, "\a\a", true},
      {2, 1, std::string(80, 'x'), false},      {2, 1, "\a" + longer + "\a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int rungAtOnce = 0, rungEach = 0;
    Screen atOnce, each;
    atOnce.SetBellHook([](void* n) { ++*static_cast<int*>(n); }, &rungAtOnce);
    each.SetBellHook([](void* n) { ++*static_cast<int*>(n); }, &rungEach);
    for (Screen* s : {&atOnce, &each}) {
      // A different letter in each row, one column further right each time, makes a wrong scroll
      // or overwrite show up in the dump.
      for (int r = 1; r <= Screen::kRows; ++r) s->SetCell(r, 1 + r % 80, static_cast<char>('a' + r % 26));
      s->MoveCursor(c.row, c.column);
    }
    const auto before = atOnce.Generation();
    atOnce.PrintText(c.text, c.endLine);
    // PrintChar wraps only at the row's end, so the item rule is applied here by hand, once,
    // before the first character.
    if (each.CursorColumn() > 1 && static_cast<int>(c.text.size()) > Screen::kColumns + 1 - each.CursorColumn()) {
      each.LineBreak();
    }
    for (const char ch : c.text) each.PrintChar(ch);
    if (c.endLine) each.LineBreak();
    EXPECT_EQ(atOnce.Dump(), each.Dump());
    EXPECT_EQ(atOnce.CursorRow(), each.CursorRow());
    EXPECT_EQ(atOnce.CursorColumn(), each.CursorColumn());
    EXPECT_EQ(atOnce.Generation(), each.Generation());
    EXPECT_EQ(rungAtOnce, rungEach);
    for (int r = 1; r <= Screen::kRows; ++r) {
      // Asking from every generation in between, not just the first, also catches a row marked
      // with the wrong generation.
      for (auto g = before; g <= atOnce.Generation(); ++g) {
        EXPECT_EQ(atOnce.RowChangedSince(r, g), each.RowChangedSince(r, g)) << "row " << r << " after " << g;
      }
    }
  }
}

TEST(ScreenClear, ClearBlanksAll25RowsAndHomesTheCursor) {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.PrintText("BOTTOM", false);
  screen.Clear();
  EXPECT_EQ(Trimmed(screen, 25), "");
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenGeneration, EveryChangeOfACellOrTheCursorCountsAndNothingElseDoes) {
  // One screen serves all the cases in order, so each is measured against the generation just
  // before it.
  Screen screen;
  struct Case {
    const char* what;
    void (*change)(Screen&);
    bool changes;
  };
  const Case cases[] = {
      {"print", [](Screen& s) { s.PrintText("A", false); }, true},
      {"empty print", [](Screen& s) { s.PrintText("", false); }, false},
      {"line break", [](Screen& s) { s.LineBreak(); }, true},
      {"move", [](Screen& s) { s.MoveCursor(3, 4); }, true},
      {"set cell", [](Screen& s) { s.SetCell(1, 1, 'x'); }, true},
      {"clear", [](Screen& s) { s.Clear(); }, true},
      {"scroll", [](Screen& s) { s.ScrollWindow(); }, true},
      {"reading", [](Screen& s) { (void)s.Dump(); (void)s.Row(1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = screen.Generation();
    c.change(screen);
    EXPECT_EQ(screen.Generation() != before, c.changes);
  }
}

// A platform redraws only the rows marked changed since it last showed the
// screen: a change left unmarked would stay off the player's screen.
TEST(ScreenGeneration, EachChangeMarksTheRowsItTouchesAndNoOthers) {
  struct Case {
    const char* what;
    void (*change)(Screen&);
    std::vector<int> rows;
  };
  std::vector<int> window;
  for (int r = 1; r <= Screen::kWindowRows; ++r) window.push_back(r);
  std::vector<int> all = window;
  all.push_back(Screen::kRows);
  // AB from column 79 ends in a pending wrap, so row 4 stays unmarked. The wrapping case uses
  // PrintChar because PrintText would move both characters to row 4. Moving the cursor marks no
  // row, and a scroll or clear marks its rows even when they were blank already.
  const Case cases[] = {
      {"print on row 3", [](Screen& s) { s.MoveCursor(3, 79); s.PrintText("AB", false); }, {3}},
      {"print wrapping from row 3", [](Screen& s) { s.MoveCursor(3, 80); s.PrintChar('A'); s.PrintChar('B'); },
       {3, 4}},
      {"set cell on the bottom row", [](Screen& s) { s.SetCell(25, 80, 'x'); }, {25}},
      {"move and line break", [](Screen& s) { s.MoveCursor(5, 5); s.LineBreak(); }, {}},
      {"line break on row 24 scrolls", [](Screen& s) { s.MoveCursor(24, 1); s.LineBreak(); }, window},
      {"print on row 25 then break", [](Screen& s) { s.MoveCursor(25, 1); s.PrintText("Z", true); }, all},
      {"clear", [](Screen& s) { s.Clear(); }, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    const auto before = screen.Generation();
    c.change(screen);
    std::vector<int> marked;
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (screen.RowChangedSince(r, before)) marked.push_back(r);
    }
    EXPECT_EQ(marked, c.rows);
    EXPECT_FALSE(screen.RowChangedSince(1, screen.Generation()));
  }
}

// A row changed by the very last change is marked, whatever that change
// was and whatever came just before it; a row nothing changed since a
// show is not. Each operation alone, straight after the show.
TEST(ScreenGeneration, ARowChangedAtTheVeryLastChangeIsMarkedAndNoOther) {
  struct Case {
    const char* what;
    void (*prepare)(Screen&);
    void (*change)(Screen&);
  };
  // The preparation puts something in the way where needed, such as a q on row 2 that a scroll
  // moves to row 1; on a blank screen a scroll, tab or clear would alter no text.
  const Case cases[] = {
      {"a character", [](Screen& s) { s.MoveCursor(7, 3); }, [](Screen& s) { s.PrintChar('A'); }},
      {"a character wrapping", [](Screen& s) { s.MoveCursor(7, 80); s.PrintChar('A'); },
       [](Screen& s) { s.PrintChar('B'); }},
      {"a text", [](Screen& s) { s.MoveCursor(9, 1); }, [](Screen& s) { s.PrintText("XYZ", false); }},
      {"a number", [](Screen& s) { s.MoveCursor(9, 1); }, [](Screen& s) { s.PrintNumber(12, false); }},
      {"a tab", [](Screen& s) { s.MoveCursor(2, 1); s.SetCell(2, 3, 'x'); }, [](Screen& s) { s.TabTo(10); }},
      {"a cell", [](Screen&) {}, [](Screen& s) { s.SetCell(25, 80, 'z'); }},
      {"a scroll", [](Screen& s) { s.SetCell(2, 1, 'q'); }, [](Screen& s) { s.ScrollWindow(); }},
      {"a line break that scrolls", [](Screen& s) { s.SetCell(3, 1, 'q'); s.MoveCursor(24, 1); },
       [](Screen& s) { s.LineBreak(); }},
      {"a clear", [](Screen& s) { s.SetCell(4, 4, 'q'); }, [](Screen& s) { s.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    c.prepare(screen);
    const std::string before = screen.Dump();
    const auto shown = screen.Generation();
    c.change(screen);
    bool anyChanged = false;
    for (int r = 1; r <= Screen::kRows; ++r) {
      SCOPED_TRACE(r);
      // The dump holds 80 characters and one separator per row, so row r starts at (r - 1) * 81:
      // row 2 at 81.
      const bool changed = screen.Row(r) != before.substr(static_cast<std::size_t>(r - 1) * (Screen::kColumns + 1),
                                                          Screen::kColumns);
      anyChanged |= changed;
      // Only this direction is checked, since a scroll also marks rows whose text came out the
      // same.
      if (changed) {
        EXPECT_TRUE(screen.RowChangedSince(r, shown));
      }
      EXPECT_FALSE(screen.RowChangedSince(r, screen.Generation()));
    }
    // Without a visible change the loop would have checked no mark at all and passed for nothing.
    EXPECT_TRUE(anyChanged);
  }
}

}  // namespace
}  // namespace kal
