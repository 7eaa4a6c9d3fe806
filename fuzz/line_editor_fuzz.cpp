// The line editor fed any stream of keys, twice: on its own, where the entry
// never passes 255 characters and the edit position stays inside it; and
// through ReadNumber on the scripted platform from any place on the screen,
// where the cursor never leaves the screen, no key reaches the fatal error
// and every number read leaves the cursor at the start of a row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "fuzz_keys.h"
#include "support/scripted_platform.h"

namespace {

using kal::Key;
using kal::LineEditor;
using kal::Screen;
using kal::test::ScriptedPlatform;

[[noreturn]] void Fail(const std::string& what, const Screen* screen) {
  std::fprintf(stderr, "line editor: %s\n", what.c_str());
  if (screen != nullptr) std::fprintf(stderr, "--- screen ---\n%s", screen->Dump().c_str());
  std::abort();
}

void EditAlone(const std::vector<Key>& keys) {
  LineEditor editor;
  for (const Key& key : keys) {
    const std::string entry = editor.Entry();
    const std::size_t position = editor.Position();
    const bool insert = editor.InsertMode();
    const LineEditor::Outcome outcome = editor.Apply(key);
    if (editor.Entry().size() > LineEditor::kMaxLength) Fail("the entry passed 255 characters", nullptr);
    if (editor.Position() > editor.Entry().size()) Fail("the edit position left the entry", nullptr);
    if (outcome == LineEditor::Outcome::Ignored &&
        (editor.Entry() != entry || editor.Position() != position || editor.InsertMode() != insert)) {
      Fail("an ignored key changed the entry", nullptr);
    }
    const bool printable = key.size() == 1 && key[0] >= 32 && key[0] <= 126;
    if (printable && entry.size() == LineEditor::kMaxLength && (insert || position == entry.size()) &&
        (outcome != LineEditor::Outcome::Bell || editor.Entry() != entry)) {
      Fail("a full entry took another character", nullptr);
    }
    // Enter and Break end an entry; the next question starts a fresh one.
    if (outcome == LineEditor::Outcome::Enter || outcome == LineEditor::Outcome::Break) editor = LineEditor();
  }
}

void CheckCursor(const Screen& screen) {
  if (screen.CursorRow() < 1 || screen.CursorRow() > Screen::kRows || screen.CursorColumn() < 1 ||
      screen.CursorColumn() > Screen::kColumns + 1) {
    Fail("the cursor left the screen: row " + std::to_string(screen.CursorRow()) + ", column " +
             std::to_string(screen.CursorColumn()),
         &screen);
  }
}

void ReadNumbers(unsigned char row, unsigned char column, const std::vector<Key>& keys) {
  ScriptedPlatform platform;
  kal::Console console(platform);
  Screen& screen = console.screen();
  // Some text on the screen, so that scrolling has something to carry.
  for (int r = 1; r <= Screen::kRows; r += 3) {
    screen.MoveCursor(r, 1);
    screen.PrintText("ROW " + std::to_string(r), false);
  }
  // Any place a game can leave the cursor, the pending wrap of column 81 too.
  const int startColumn = column % (Screen::kColumns + 1) + 1;
  screen.MoveCursor(row % Screen::kRows + 1, startColumn > Screen::kColumns ? Screen::kColumns : startColumn);
  if (startColumn > Screen::kColumns) screen.PrintChar('X');

  for (const Key& key : keys) platform.Type(key);
  platform.onEvent = [](const Screen& shown, const ScriptedPlatform::Event&) { CheckCursor(shown); };
  try {
    for (;;) {
      console.ReadNumber();
      CheckCursor(screen);
      if (screen.CursorColumn() != 1) Fail("a number read left the cursor inside a row", &screen);
    }
  } catch (const kal::test::ScriptEnd&) {
  } catch (const kal::ProgramEnd& end) {
    // Ctrl+C ends the program by design; anything else is the fatal error.
    if (end.status != kal::kExitBreak) Fail("the fatal error: status " + std::to_string(end.status), &screen);
  }
  CheckCursor(screen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::vector<Key> keys;
  keys.reserve(size - 2);
  for (std::size_t i = 2; i < size; ++i) keys.push_back(kal::fuzz::KeyFromByte(data[i]));
  EditAlone(keys);
  ReadNumbers(data[0], data[1], keys);
  return 0;
}
