// What the player sees: the painter over the terminal's strings, and the
// screen model and generation it last showed, so that a show compares only
// the rows changed since. Pure: it hands back the bytes to write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.h"
#include "terminal/painter.h"
#include "terminal/terminal_strings.h"

namespace kal::terminal {

class Display {
 public:
  explicit Display(TerminalStrings strings = {}) : strings_(std::move(strings)) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  const TerminalStrings& Strings() const { return strings_; }
  void SetStrings(TerminalStrings strings) {
    strings_ = std::move(strings);
    painter_.StringsChanged();
  }

  // True when `screen` is the one last shown and has not changed since.
  bool Shows(const Screen& screen) const {
    return &screen == shownFrom_ && screen.Generation() == shownGeneration_;
  }
  // The bytes that show `screen`: of the screen shown last, only the rows
  // changed since are compared, so a blink touches the one row it changes.
  std::string_view Show(const Screen& screen);
  // The bytes that write what the player saw anew on a terminal that has
  // just been cleared.
  std::string_view Repaint();
  // Something else has moved the terminal's cursor.
  void CursorUnknown() { painter_.CursorUnknown(); }

  // What the player sees, and the cursor row of the last show.
  const std::array<std::string, Screen::kRows>& Seen() const { return painter_.Shown(); }
  int SeenCursorRow() const { return painter_.ShownCursorRow(); }

 private:
  TerminalStrings strings_;
  Painter painter_{strings_};
  const Screen* shownFrom_ = nullptr;
  std::uint64_t shownGeneration_ = 0;
};

}  // namespace kal::terminal
