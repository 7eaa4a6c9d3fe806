// The numeric line input: "? ", one edited line shown as it is typed, then
// the number it reads as, asked again until the line is a valid number.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/number_syntax.h"
#include "console/program_end.h"

namespace kal {

// One entry on the screen while it is typed. The entry runs on from where
// the prompt ended and wraps at column 80 like printed text; every stretch
// of 80 columns has its screen row, kept up to date when the text window
// scrolls under it, so each character's place is always known.
class LineInput {
 public:
  explicit LineInput(Console& console)
      : console_(console),
        screen_(console.screen_),
        startColumn_(screen_.CursorColumn()),
        rows_{screen_.CursorRow()} {}

  // Reads keys until Enter and returns the line, the cursor left at the
  // edit position. Ctrl+C prints "*Break*" after the entry and ends the
  // program.
  std::string Read() {
    // Ctrl+C is a key of the editor here, not the program's break.
    struct EditorScope {
      Console& console;
      explicit EditorScope(Console& c) : console(c) { console.inLineEditor_ = true; }
      ~EditorScope() { console.inLineEditor_ = false; }
    } scope(console_);

    for (;;) {
      switch (editor_.Apply(console_.WaitKey())) {
        case LineEditor::Outcome::Edited: Show(); break;
        case LineEditor::Outcome::Bell:
          // A Tab that filled the entry took some spaces before it rang.
          Show();
          // The sound alone: the editor's cursor stays at the edit position
          // where printing a bell from a pending wrap would break the line.
          Console::RingBell(&console_);
          break;
        case LineEditor::Outcome::Ignored: break;
        case LineEditor::Outcome::Enter: return editor_.Entry();
        case LineEditor::Outcome::Break:
          PlaceCursor(editor_.Entry().size());
          screen_.PrintText("*Break*", false);
          console_.platform_.Show(screen_);
          throw ProgramEnd{kExitBreak};
      }
    }
  }

 private:
  // Makes sure the stretch `stretch` has a row, scrolling the text window
  // when the entry runs past its last row. A stretch on row 25 continues on
  // row 24, as a line break there does.
  int RowOf(std::size_t stretch) {
    while (rows_.size() <= stretch) {
      if (rows_.back() < Screen::kWindowRows) {
        rows_.push_back(rows_.back() + 1);
        continue;
      }
      screen_.ScrollWindow();
      for (int& row : rows_) {
        if (row <= Screen::kWindowRows) --row;
      }
      rows_.push_back(Screen::kWindowRows);
    }
    return rows_[stretch];
  }

  // Offset of entry index `index` from column 1 of the first stretch.
  std::size_t Offset(std::size_t index) const { return static_cast<std::size_t>(startColumn_ - 1) + index; }

  // Redraws the entry, blanks what a longer entry showed before, and puts
  // the cursor at the edit position.
  void Show() {
    const std::string& entry = editor_.Entry();
    shown_ = std::max(shown_, entry.size());
    for (std::size_t i = 0; i < shown_; ++i) {
      const std::size_t offset = Offset(i);
      const int row = RowOf(offset / Screen::kColumns);
      const int column = static_cast<int>(offset % Screen::kColumns) + 1;
      // A row scrolled off the top of the window has nothing left to draw.
      if (row >= 1) screen_.SetCell(row, column, i < entry.size() ? entry[i] : ' ');
    }
    PlaceCursor(editor_.Position());
  }

  // Puts the cursor before entry index `position`. Just past an entry that
  // ends in column 80 the cursor is in the pending wrap there, so that
  // Enter breaks the line once, as after any text that fills its row.
  void PlaceCursor(std::size_t position) {
    const std::size_t offset = Offset(position);
    const std::size_t columns = Screen::kColumns;
    if (position == editor_.Entry().size() && offset > 0 && offset % columns == 0) {
      const int row = RowOf(offset / columns - 1);
      // Rewriting the character in column 80 leaves the cursor in the
      // pending wrap, the one way the screen model enters that state.
      screen_.MoveCursor(row, Screen::kColumns, "ReadNumber");
      screen_.PrintChar(screen_.Cell(row, Screen::kColumns));
      return;
    }
    const int row = RowOf(offset / columns);
    screen_.MoveCursor(row, static_cast<int>(offset % columns) + 1, "ReadNumber");
  }

  Console& console_;
  Screen& screen_;
  LineEditor editor_;
  int startColumn_;        // logical column where the prompt ended, 1..81
  std::vector<int> rows_;  // screen row of each 80-column stretch
  std::size_t shown_ = 0;  // the most characters the entry has shown
};

float Console::ReadNumber() {
  for (;;) {
    screen_.PrintChar('?');
    screen_.PrintChar(' ');
    const std::string entry = LineInput(*this).Read();
    // The break is made from the row where the edit position stood.
    screen_.LineBreak();
    const ParsedNumber parsed = ParseNumber(entry);
    if (parsed.status == ParsedNumber::Status::Ok) return parsed.value;
    if (parsed.status == ParsedNumber::Status::Overflow) {
      screen_.LineBreak();
      screen_.PrintText("Overflow", false);
    }
    screen_.LineBreak();
    screen_.PrintText("Redo from start", false);
    screen_.LineBreak();
  }
}

}  // namespace kal
