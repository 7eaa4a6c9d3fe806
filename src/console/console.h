// The console: the screen model, the keyboard and the bell as the games use
// them. Every wait (pause, poll, key wait, bell) first shows the screen, so
// the player never sees less than the program has printed.
#pragma once

#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/platform.h"
#include "console/screen.h"

namespace kal {

// The bell paces what it goes with: a run of bells is heard as a run.
inline constexpr double kBellUnits = 100;

class Console {
 public:
  explicit Console(Platform& platform);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void ClearScreen() { screen_.Clear(); }
  // 1-based; off the screen is the fatal "Illegal function call".
  void MoveCursor(int row, int column) { screen_.MoveCursor(row, column); }
  void PrintText(std::string_view text, bool endLine) { screen_.PrintText(text, endLine); }
  void PrintNumber(float value, bool endLine) { screen_.PrintNumber(value, endLine); }
  void TabTo(int column) { screen_.TabTo(column); }
  // Prints the bell character: rings and waits a short fixed time.
  void Bell() { screen_.PrintText("\a", false); }

  // "" when no key waits, otherwise the oldest key. Never waits.
  Key PollKey();
  // Waits until a key arrives and takes it; for prompts that poll until a
  // key comes with nothing else in their loop.
  Key WaitKey();
  // Sleeps `units` pause units on the platform's clock.
  void Sleep(double units);

  // Shows "? ", lets the player type and edit one line and returns it as a
  // number; refuses invalid entries with "Redo from start".
  float ReadNumber();

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Platform& platform() { return platform_; }

 private:
  static void RingBell(void* self);
  // Ends the program when the player has pressed Ctrl+C outside the editor.
  void CheckBreak();
  Key Filter(Key key);

  Platform& platform_;
  Screen screen_;
  bool inLineEditor_ = false;
  friend class LineInput;
};

// "a" to "z" become "A" to "Z"; every other character stays.
std::string UpperCase(std::string_view text);
// Code of the first character; the empty string is the fatal error.
int CharCode(std::string_view text);

}  // namespace kal
