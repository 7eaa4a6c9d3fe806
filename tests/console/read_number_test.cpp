/*
 * Drives Console::ReadNumber with scripted keys and checks the value it returns, the text left on
 * the screen and where the cursor ends. A test first queues its keys, since ReadNumber consumes
 * them while it runs, then asks at a chosen position. The prompt takes two columns and the entry
 * follows it, wrapping and scrolling as printed text does. Enter either yields the value or, for a
 * refused entry, leads to a message and a new question.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "support/scripted_platform.h"

namespace kal {
namespace {

const Key kLeft = ExtendedKey(scan::kLeft), kHome = ExtendedKey(scan::kHome);
const Key kEnd = ExtendedKey(scan::kEnd), kInsert = ExtendedKey(scan::kInsert);

class ReadNumberTest : public ::testing::Test {
 protected:
  // Asks at `row`, `column` (1-based) with the keys already typed.
  float AskAt(int row, int column) {
    console_.MoveCursor(row, column);
    // Returns only once an entry is accepted, so after a refused entry the queued keys must go on
    // with a valid one. Ctrl+C leaves by an exception instead.
    return console_.ReadNumber();
  }
  // Row r (1-based) without its trailing blanks.
  std::string Text(int row) const {
    std::string text = console_.screen().Row(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Prints without ending the line, so filling row 25 does not scroll the window. A text of 80
  // characters leaves a wrap pending, which the next MoveCursor cancels.
  void Fill(int row, const std::string& text) {
    console_.MoveCursor(row, 1);
    console_.PrintText(text, false);
  }
  std::pair<int, int> Cursor() const {
    return {console_.screen().CursorRow(), console_.screen().CursorColumn()};
  }

  void SetUp() override {
    // The cursor as the player saw it at each key wait: row, logical column.
    keys_.onEvent = [this](const Screen& screen, const test::ScriptedPlatform::Event& event) {
      if (event.kind == test::ScriptedPlatform::Event::Kind::Wait) {
        cursorsAtWaits_.emplace_back(screen.CursorRow(), screen.CursorColumn());
      }
    };
  }

  // Must stay declared before console_, which is constructed from it: members are built in the
  // order of their declaration.
  test::ScriptedPlatform keys_;
  Console console_{keys_};
  std::vector<std::pair<int, int>> cursorsAtWaits_;
};

TEST_F(ReadNumberTest, EnterOnAnEmptyLineIsZeroAndMovesOneRowDown) {
  keys_.TypeText("\r");
  EXPECT_EQ(AskAt(5, 1), 0.0f);
  EXPECT_EQ(Text(5), "?");
  EXPECT_EQ(Cursor(), std::make_pair(6, 1));
}

TEST_F(ReadNumberTest, TheEntryIsShownAsEditedWithTheCursorAtTheEditPosition) {
  keys_.TypeText("123");
  keys_.Type(kHome);
  keys_.Type(kInsert);
  keys_.TypeText("9");
  keys_.Type(kLeft);
  keys_.TypeText("\r");
  EXPECT_EQ(AskAt(3, 10), 9123.0f);
  EXPECT_EQ(Text(3), std::string(9, ' ') + "? 9123");
  // The prompt fills columns 10 and 11, so the entry starts in 12. The waits come before 1, 2, 3,
  // Home, Insert, 9, Left and Enter; Insert itself does not move the cursor.
  const std::vector<std::pair<int, int>> cursors = {{3, 12}, {3, 13}, {3, 14}, {3, 15},
                                                    {3, 12}, {3, 12}, {3, 13}, {3, 12}};
  EXPECT_EQ(cursorsAtWaits_, cursors);
  // Enter leaves from the row of the entry whatever the edit position.
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
}

TEST_F(ReadNumberTest, ErasedCharactersAreBlankedAndOlderTextBeyondStays) {
  Fill(7, std::string(80, 'X'));
  keys_.TypeText("12345\b\b\b\b\b\r");
  EXPECT_EQ(AskAt(7, 1), 0.0f);
  // The prompt and the five erased digits cover columns 1 to 7, which leaves 73 of the 80 X.
  EXPECT_EQ(Text(7), "?      " + std::string(73, 'X'));
}

TEST_F(ReadNumberTest, ARefusedEntryAsksAgainThreeRowsDown) {
  Fill(12, "UNTOUCHED");
  Fill(13, "OLD TEXT ON THIS ROW");
  keys_.TypeText("abc\r5\r");
  EXPECT_EQ(AskAt(11, 1), 5.0f);
  EXPECT_EQ(Text(11), "? abc");
  EXPECT_EQ(Text(12), "UNTOUCHED");
  // The message is 15 characters long, so columns 16 to 20 of the old text remain.
  EXPECT_EQ(Text(13), "Redo from startS ROW");  // overwritten only where printed
  EXPECT_EQ(Text(14), "? 5");
  EXPECT_EQ(Cursor(), std::make_pair(15, 1));
}

TEST_F(ReadNumberTest, ATooLargeNumberSaysOverflowFirst) {
  keys_.TypeText("1E39\r-2E1\r");
  // The overflow message takes row 13 and pushes the usual message and the new question down by
  // one row each.
  EXPECT_EQ(AskAt(11, 1), -20.0f);
  EXPECT_EQ(Text(11), "? 1E39");
  EXPECT_EQ(Text(12), "");
  EXPECT_EQ(Text(13), "Overflow");
  EXPECT_EQ(Text(14), "Redo from start");
  EXPECT_EQ(Text(15), "? -2E1");
}

TEST_F(ReadNumberTest, RefusalsNearTheBottomScrollTheWindow) {
  struct Case {
    int row;
    std::vector<std::string> rows20to25;
  };
  const Case cases[] = {
      {22, {"? x", "", "Redo from start", "? 7", "", "ROW 25"}},
      {23, {"? x", "", "Redo from start", "? 7", "", "ROW 25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("refused on row " + std::to_string(c.row));
    // The console is shared by both cases, so the rows left by the first must go before the second
    // is set up.
    console_.ClearScreen();
    for (int row = 1; row <= 19; ++row) Fill(row, "ROW " + std::to_string(row));
    Fill(25, "ROW 25");
    keys_.TypeText("x\r7\r");
    EXPECT_EQ(AskAt(c.row, 1), 7.0f);
    // The question landed on row 24 and was carried up with all above it.
    const int scrolled = c.row - 20;
    EXPECT_EQ(Text(1), "ROW " + std::to_string(1 + scrolled));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(20 + i), c.rows20to25[i]) << "row " << 20 + i;
    EXPECT_EQ(Cursor(), std::make_pair(24, 1));
  }
}

TEST_F(ReadNumberTest, AnEntryWrapsAtColumn80AndEnterBreaksFromTheEditRow) {
  Fill(4, "NEXT ROW");
  keys_.TypeText("1234567890");
  // Three steps left from behind the 0 reach the 8, which is back on row 3. Enter therefore breaks
  // to row 4, where the wrapped 90 stands, and not to row 5.
  for (int i = 0; i < 3; ++i) keys_.Type(kLeft);
  keys_.TypeText("\r");
  EXPECT_EQ(AskAt(3, 71), 1234567890.0f);
  EXPECT_EQ(Text(3), std::string(70, ' ') + "? 12345678");
  EXPECT_EQ(Text(4), "90XT ROW");
  EXPECT_EQ(cursorsAtWaits_.back(), std::make_pair(3, 80));  // on the 8
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
}

TEST_F(ReadNumberTest, AnEntryEndingInColumn80LeavesThePendingWrap) {
  keys_.TypeText("12345678\r");
  EXPECT_EQ(AskAt(3, 71), 12345678.0f);
  // Column 81 is the logical position of a pending wrap: row 3 is full but the cursor has not gone
  // down yet. Enter uses up that wrap, so only one row is passed.
  EXPECT_EQ(cursorsAtWaits_.back(), std::make_pair(3, 81));
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
}

TEST_F(ReadNumberTest, APromptEndingInColumn80StartsTheEntryOnTheNextRow) {
  keys_.TypeText("12\r");
  EXPECT_EQ(AskAt(5, 79), 12.0f);
  EXPECT_EQ(Text(5), std::string(78, ' ') + "?");
  EXPECT_EQ(Text(6), "12");
  EXPECT_EQ(Cursor(), std::make_pair(7, 1));
}

TEST_F(ReadNumberTest, AnEntryRunningPastRow24ScrollsAndKeepsItsPlace) {
  Fill(1, "FIRST");
  Fill(2, "SECOND");
  Fill(25, "BOTTOM");
  // 78 characters fill row 24 after the prompt; the 79th scrolls.
  keys_.TypeText(std::string(78, '0') + "12");
  keys_.TypeText("\x1b");  // erased: the entry now starts on row 23
  keys_.TypeText("7");
  keys_.Type(kEnd);
  keys_.TypeText("\r");
  EXPECT_EQ(AskAt(24, 1), 7.0f);
  // Enter on row 23 breaks to row 24 without another scroll.
  EXPECT_EQ(Text(1), "SECOND");
  EXPECT_EQ(Text(23), "? 7");
  EXPECT_EQ(Text(24), "");
  EXPECT_EQ(Text(25), "BOTTOM");
  EXPECT_EQ(Cursor(), std::make_pair(24, 1));
}

TEST_F(ReadNumberTest, EnterAtTheEndOfAScrolledEntryScrollsAgain) {
  Fill(1, "FIRST");
  Fill(2, "SECOND");
  keys_.TypeText(std::string(78, '0') + "12\r");
  EXPECT_EQ(AskAt(24, 1), 12.0f);
  // The wrap into the last two digits scrolls once and Enter on row 24 scrolls again, which
  // carries the entry's first row from 24 to 22.
  EXPECT_EQ(Text(1), "");  // "SECOND" went with the second scroll
  EXPECT_EQ(Text(22), "? " + std::string(78, '0'));
  EXPECT_EQ(Text(23), "12");
  EXPECT_EQ(Cursor(), std::make_pair(24, 1));
}

TEST_F(ReadNumberTest, AFullEntryRingsAtTheNextCharacter) {
  // From column 64 the prompt and 255 characters end exactly in column 80
  // of the fourth row: the bell must not break the line there.
  keys_.TypeText(std::string(LineEditor::kMaxLength, '0'));
  // The 1 is the 256th character: it rings and is dropped, so the value stays 0. A bell that broke
  // the line would put the final cursor on row 6.
  keys_.TypeText("1\r");
  EXPECT_EQ(AskAt(1, 64), 0.0f);
  EXPECT_EQ(keys_.Bells(), 1);
  EXPECT_EQ(Text(1), std::string(63, ' ') + "? " + std::string(15, '0'));
  EXPECT_EQ(Text(4), std::string(80, '0'));
  EXPECT_EQ(Text(5), "");
  EXPECT_EQ(Cursor(), std::make_pair(5, 1));
}

TEST_F(ReadNumberTest, KeysWithNoFunctionRingExceptTheFunctionKeys) {
  keys_.TypeText("5");
  keys_.Type(ExtendedKey(scan::kUp));
  keys_.Type(ExtendedKey(scan::kF1));
  keys_.Type(ExtendedKey(scan::kPageDown));
  keys_.TypeText("\r");
  EXPECT_EQ(AskAt(1, 1), 5.0f);
  // Up and Page Down ring; F1 is ignored silently.
  EXPECT_EQ(keys_.Bells(), 2);
  EXPECT_EQ(Text(1), "? 5");
}

TEST_F(ReadNumberTest, CtrlCPrintsBreakAfterTheEntryAndEndsTheProgram) {
  keys_.TypeText("12");
  // Home moves the edit position to the front, which shows that *Break* is printed behind the
  // whole entry and not at the cursor.
  keys_.Type(kHome);
  keys_.TypeText("\x03");
  try {
    AskAt(9, 1);
    FAIL() << "ReadNumber returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitBreak);
  }
  EXPECT_EQ(Text(9), "? 12*Break*");
}

}  // namespace
}  // namespace kal
