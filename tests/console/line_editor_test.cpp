/*
 * Feeds keys one at a time to a line editor and checks the text, the position, insert mode and the
 * outcome that Apply returns. The tables pair a key sequence with the state it must leave, and
 * ApplyAll plays the sequence into a fresh editor. An editor starts empty, at position 0, in
 * overwrite mode. The last tests work at or near the length limit of 255, where a key that needs
 * more room rings the bell.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kal {
namespace {

using Outcome = LineEditor::Outcome;

const Key kLeft = ExtendedKey(scan::kLeft), kRight = ExtendedKey(scan::kRight);
const Key kHome = ExtendedKey(scan::kHome), kEnd = ExtendedKey(scan::kEnd);
const Key kUp = ExtendedKey(scan::kUp), kDown = ExtendedKey(scan::kDown);
const Key kInsert = ExtendedKey(scan::kInsert), kDelete = ExtendedKey(scan::kDelete);
const Key kCtrlLeft = ExtendedKey(scan::kCtrlLeft), kCtrlRight = ExtendedKey(scan::kCtrlRight);
const Key kCtrlEnd = ExtendedKey(scan::kCtrlEnd);
const Key kEnter = "\r", kBackspace = "\b", kEscape = "\x1b", kTab = "\t", kBreak = "\x03";

// Each character of `text` as the key that types it.
std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key(1, c));
  return keys;
}

// Joins key sequences so that a table row can mix typed text with named keys. A bare braced list
// cannot be an operand of +, which is why the rows spell out std::vector<Key>. The left side is
// taken by value and extended, so the caller's sequence stays as it was.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string entry;
  // Counted from 0; it equals the entry's length when the cursor stands just past the last
  // character.
  std::size_t position;
  bool insert;
  Outcome last;  // the outcome of the last key
};

// Gives the outcome of the last key only, so a bell rung earlier in the sequence goes unnoticed.
// With no keys the result is Ignored.
Outcome ApplyAll(LineEditor& editor, const std::vector<Key>& keys) {
  Outcome outcome = Outcome::Ignored;
  for (const Key& key : keys) outcome = editor.Apply(key);
  return outcome;
}

TEST(LineEditorTest, KeysEditTheEntry) {
  // Some rows traced: "12", Left, "34" puts 3 over the 2 at position 1 and then appends 4, giving
  // "134". Ctrl+Left in "12 AB.cd" goes from 8 to 6 and then to 3, because the dot parts words as
  // a space does. Tab fills up to the next multiple of 8: five spaces from position 3, eight from
  // 8. Backspace at position 0 takes the character under the cursor, and on an empty entry it
  // still counts as Edited.
  const EditCase kCases[] = {
      {"typing appends", Typed("123"), "123", 3, false, Outcome::Edited},
      {"overwrite replaces", Typed("123") + std::vector<Key>{kHome} + Typed("9"), "923", 1, false,
       Outcome::Edited},
      {"overwrite extends at the end", Typed("12") + std::vector<Key>{kLeft} + Typed("34"), "134", 3, false,
       Outcome::Edited},
      {"insert inserts", Typed("123") + std::vector<Key>{kHome, kInsert} + Typed("9"), "9123", 1, true,
       Outcome::Edited},
      {"insert toggles back", Typed("1") + std::vector<Key>{kInsert, kInsert}, "1", 1, false,
       Outcome::Edited},
      {"backspace deletes before", Typed("123") + std::vector<Key>{kLeft, kBackspace}, "13", 1, false,
       Outcome::Edited},
      {"backspace at 0 deletes at", Typed("123") + std::vector<Key>{kHome, kBackspace}, "23", 0, false,
       Outcome::Edited},
      {"backspace on nothing", {kBackspace}, "", 0, false, Outcome::Edited},
      {"delete at the position", Typed("123") + std::vector<Key>{kHome, kRight, kDelete}, "13", 1, false,
       Outcome::Edited},
      {"delete at the end", Typed("12") + std::vector<Key>{kDelete}, "12", 2, false, Outcome::Edited},
      {"left stops at 0", Typed("12") + std::vector<Key>{kLeft, kLeft, kLeft}, "12", 0, false,
       Outcome::Edited},
      {"right moves", Typed("12") + std::vector<Key>{kHome, kRight}, "12", 1, false, Outcome::Edited},
      {"right at the end adds a space", Typed("12") + std::vector<Key>{kRight}, "12 ", 3, false,
       Outcome::Edited},
      {"right at the end in insert mode", Typed("12") + std::vector<Key>{kInsert, kRight}, "12 ", 3, false,
       Outcome::Edited},
      {"home and end", Typed("123") + std::vector<Key>{kHome, kEnd}, "123", 3, false, Outcome::Edited},
      {"ctrl+left to the word start", Typed("12 AB.cd") + std::vector<Key>{kCtrlLeft}, "12 AB.cd", 6, false,
       Outcome::Edited},
      {"ctrl+left from inside a word", Typed("12 AB.cd") + std::vector<Key>{kLeft, kCtrlLeft}, "12 AB.cd", 6,
       false, Outcome::Edited},
      {"ctrl+left twice", Typed("12 AB.cd") + std::vector<Key>{kCtrlLeft, kCtrlLeft}, "12 AB.cd", 3, false,
       Outcome::Edited},
      {"ctrl+left to the start", Typed("  12") + std::vector<Key>{kCtrlLeft, kCtrlLeft}, "  12", 0, false,
       Outcome::Edited},
      {"ctrl+right to the next word", Typed("12 AB.cd") + std::vector<Key>{kHome, kCtrlRight}, "12 AB.cd", 3,
       false, Outcome::Edited},
      {"ctrl+right over a dot", Typed("12 AB.cd") + std::vector<Key>{kHome, kCtrlRight, kCtrlRight},
       "12 AB.cd", 6, false, Outcome::Edited},
      {"ctrl+right past the last word", Typed("12 AB  ") + std::vector<Key>{kHome, kCtrlRight, kCtrlRight},
       "12 AB  ", 7, false, Outcome::Edited},
      {"ctrl+end deletes to the end", Typed("12345") + std::vector<Key>{kHome, kRight, kRight, kCtrlEnd},
       "12", 2, false, Outcome::Edited},
      {"escape erases", Typed("123") + std::vector<Key>{kLeft, kEscape}, "", 0, false, Outcome::Edited},
      {"tab from 0", {kTab}, std::string(8, ' '), 8, false, Outcome::Edited},
      {"tab to the next stop", Typed("abc") + std::vector<Key>{kTab}, "abc     ", 8, false, Outcome::Edited},
      {"tab on a stop gives eight", Typed("abcdefgh") + std::vector<Key>{kTab}, "abcdefgh        ", 16, false,
       Outcome::Edited},
      {"tab overwrites", Typed("1234567890") + std::vector<Key>{kHome, kTab}, "        90", 8, false,
       Outcome::Edited},
      {"tab inserts", Typed("12") + std::vector<Key>{kHome, kInsert, kTab}, "        12", 8, true,
       Outcome::Edited},
      {"enter ends anywhere", Typed("12") + std::vector<Key>{kHome, kEnter}, "12", 0, false, Outcome::Enter},
      {"ctrl+c breaks", Typed("12") + std::vector<Key>{kBreak}, "12", 2, false, Outcome::Break},
  };
  for (const auto& c : kCases) {
    LineEditor editor;
    const Outcome last = ApplyAll(editor, c.keys);
    EXPECT_EQ(editor.Entry(), c.entry) << c.name;
    EXPECT_EQ(editor.Position(), c.position) << c.name;
    EXPECT_EQ(editor.InsertMode(), c.insert) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
}

TEST(LineEditorTest, MovementAndEndingKeysLeaveInsertMode) {
  // A key's effect on insert mode is separate from its outcome: Up, Down and Page Up all ring the
  // bell, yet Up and Down end insert mode and Page Up leaves it on.
  const struct {
    const char* name;
    Key key;
    bool insertAfter;
  } kCases[] = {
      {"left", kLeft, false},
      {"right", kRight, false},
      {"home", kHome, false},
      {"end", kEnd, false},
      {"ctrl+left", kCtrlLeft, false},
      {"ctrl+right", kCtrlRight, false},
      {"up", kUp, false},
      {"down", kDown, false},
      {"ctrl+end", kCtrlEnd, false},
      {"escape", kEscape, false},
      {"enter", kEnter, false},
      {"delete", kDelete, true},
      {"backspace", kBackspace, true},
      {"tab", kTab, true},
      {"a digit", "5", true},
      {"page up", ExtendedKey(scan::kPageUp), true},
  };
  for (const auto& c : kCases) {
    LineEditor editor;
    // Insert has to come last, since either Left would switch it off again. Position 2 of 4 leaves
    // room to move or delete on both sides.
    ApplyAll(editor, Typed("1234") + std::vector<Key>{kLeft, kLeft, kInsert});
    // Without this check the rows that expect false would pass even if insert mode had never been
    // on.
    ASSERT_TRUE(editor.InsertMode());
    editor.Apply(c.key);
    EXPECT_EQ(editor.InsertMode(), c.insertAfter) << c.name;
  }
}

TEST(LineEditorTest, KeysWithoutAFunctionRingOrAreIgnored) {
  // F1 to F12 and the characters without a function are ignored silently, while the other extended
  // keys here ring. "\x7f" is ignored because deleting is the work of "\b"; the key decoder turns
  // the byte 0x7f into that key before it gets this far.
  const struct {
    const char* name;
    Key key;
    Outcome outcome;
  } kCases[] = {
      {"F1", ExtendedKey(scan::kF1), Outcome::Ignored},
      {"F10", ExtendedKey(scan::kF10), Outcome::Ignored},
      {"F11", ExtendedKey(scan::kF11), Outcome::Ignored},
      {"F12", ExtendedKey(scan::kF12), Outcome::Ignored},
      {"up", kUp, Outcome::Bell},
      {"down", kDown, Outcome::Bell},
      {"page up", ExtendedKey(scan::kPageUp), Outcome::Bell},
      {"page down", ExtendedKey(scan::kPageDown), Outcome::Bell},
      {"ctrl+home", ExtendedKey(scan::kCtrlHome), Outcome::Bell},
      {"alt+A", ExtendedKey(AltLetterScanCode('A')), Outcome::Bell},
      {"alt+F1", ExtendedKey(104), Outcome::Bell},
      {"undecodable", ExtendedKey(scan::kUnknown), Outcome::Bell},
      {"ctrl+A", "\x01", Outcome::Ignored},
      {"ctrl+Z", "\x1a", Outcome::Ignored},
      {"DEL character", "\x7f", Outcome::Ignored},
      {"code 200", "\xc8", Outcome::Ignored},
      {"no key", "", Outcome::Ignored},
  };
  for (const auto& c : kCases) {
    LineEditor editor;
    // With the position between the two characters, a key that wrongly typed, deleted or moved
    // would change the entry or the position.
    ApplyAll(editor, Typed("12") + std::vector<Key>{kLeft});
    EXPECT_EQ(editor.Apply(c.key), c.outcome) << c.name;
    EXPECT_EQ(editor.Entry(), "12") << c.name;
    EXPECT_EQ(editor.Position(), 1u) << c.name;
  }
}

// Starts each test with a new editor holding 255 characters, in overwrite mode, with the position
// at the end. If filling it fails, the assertion in SetUp keeps the test body from running.
class FullEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyAll(editor_, Typed(std::string(LineEditor::kMaxLength, '1')));
    ASSERT_EQ(editor_.Entry().size(), LineEditor::kMaxLength);
  }
  LineEditor editor_;
};

TEST_F(FullEntryTest, TakesNoMoreCharactersAndRings) {
  EXPECT_EQ(editor_.Apply("2"), Outcome::Bell);
  // Right at the end of an entry normally adds a space, so here it needs room just as a character
  // does.
  EXPECT_EQ(editor_.Apply(kRight), Outcome::Bell);
  EXPECT_EQ(editor_.Apply(kTab), Outcome::Bell);
  EXPECT_EQ(editor_.Entry(), std::string(LineEditor::kMaxLength, '1'));
  EXPECT_EQ(editor_.Position(), LineEditor::kMaxLength);
}

TEST_F(FullEntryTest, OverwritingInsideStillWorks) {
  editor_.Apply(kHome);
  // Overwriting at position 0 keeps the length at 255, so the limit does not matter. The same kind
  // of key in insert mode would make the entry 256 long, and is refused.
  EXPECT_EQ(editor_.Apply("2"), Outcome::Edited);
  EXPECT_EQ(editor_.Entry()[0], '2');
  editor_.Apply(kInsert);
  EXPECT_EQ(editor_.Apply("3"), Outcome::Bell);
  EXPECT_EQ(editor_.Entry().size(), LineEditor::kMaxLength);
}

TEST(LineEditorTest, TabStopsWhereTheEntryFillsUp) {
  LineEditor editor;
  ApplyAll(editor, Typed(std::string(250, '1')));
  // From position 250 the next tab stop is 256, six spaces away, but only five fit. Those five are
  // kept and the bell still rings, so Bell does not mean that the entry is unchanged.
  EXPECT_EQ(editor.Apply(kTab), Outcome::Bell);
  EXPECT_EQ(editor.Entry(), std::string(250, '1') + "     ");
  EXPECT_EQ(editor.Position(), LineEditor::kMaxLength);
}

}  // namespace
}  // namespace kal
