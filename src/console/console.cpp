#include "console/console.h"

#include "console/hot.h"
#include "console/program_end.h"

namespace kal {

namespace {
// CharCode of an empty key has no screen of its own to report on; the
// console's own screen model is the one the player sees.
Screen* g_fatalScreen = nullptr;
}  // namespace

Console::Console(Platform& platform) : platform_(platform) {
  screen_.SetBellHook(&Console::RingBell, this);
  g_fatalScreen = &screen_;
}

void Console::RingBell(void* self) {
  auto* console = static_cast<Console*>(self);
  console->platform_.Show(console->screen_);
  console->platform_.Bell();
  console->Sleep(kBellUnits);
}

// The break ends the program at once. The platform's end keeps the screen
// the player last saw; showing the screen here first could reveal what a
// pause cut short by the break held back.
KAL_HOT void Console::CheckBreak() {
  if (!inLineEditor_ && platform_.BreakRequested()) throw ProgramEnd{kExitBreak};
}

KAL_HOT Key Console::Filter(Key key) {
  if (!inLineEditor_ && key.size() == 1 && key[0] == ctrl::kBreak) throw ProgramEnd{kExitBreak};
  return key;
}

KAL_HOT Key Console::PollKey() {
  CheckBreak();
  platform_.Show(screen_);
  return Filter(platform_.TakeKey());
}

Key Console::WaitKey() {
  CheckBreak();
  platform_.Show(screen_);
  return Filter(platform_.WaitKey());
}

KAL_HOT void Console::Sleep(double units) {
  CheckBreak();
  platform_.Show(screen_);
  if (units > 0) platform_.Sleep(units);
  CheckBreak();
}

KAL_HOT std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

int CharCode(std::string_view text) {
  if (text.empty()) {
    if (g_fatalScreen != nullptr) g_fatalScreen->Fatal("Illegal function call", "CharCode");
    throw ProgramEnd{kExitFatalError};
  }
  return static_cast<unsigned char>(text[0]);
}

}  // namespace kal
