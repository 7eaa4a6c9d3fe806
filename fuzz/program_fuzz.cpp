// The whole program on the scripted platform, fed any stream of keys with
// any gaps between them: the title screen, the nine games and the play-again
// question. No key stream may reach the fatal error, leave the cursor off
// the screen, put a character on it that the program never prints, or make
// the program poll without letting time pass.
//
// The input is read one byte at a time: bytes 0x10 to 0x17 are gaps before
// the next key (from 1 unit to one hundred thousand), every other byte is
// one key (fuzz_keys.h). So "3" followed by 0x14 and "Y" chooses the quail
// and answers its question a menu pass later.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_keys.h"
#include "games/game_table.h"
#include "support/harness.h"

namespace {

using kal::Screen;
using kal::test::Harness;
using kal::test::ScriptedPlatform;

// Pause units each gap byte puts before the next key: from typed ahead to a
// whole menu pass (600), the play-again pause (2500) and long idle spells.
constexpr double kGaps[] = {1, 10, 40, 200, 600, 2500, 10000, 100000};
constexpr unsigned char kFirstGapByte = 0x10;

// Past the last key the program runs on this long: a play-again pause, a
// quick Manna game or a few hundred Exodus polls, then the script ends.
constexpr double kRunOn = 30000;

// A program that polls this often without any time passing would spin a
// real player's processor.
constexpr long kMostPollsWithoutTime = 100000;

[[noreturn]] void Fail(const std::string& what, const Screen& screen) {
  std::fprintf(stderr, "program: %s\n--- screen ---\n%s", what.c_str(), screen.Dump().c_str());
  std::abort();
}

void CheckCursor(const Screen& screen) {
  if (screen.CursorRow() < 1 || screen.CursorRow() > Screen::kRows || screen.CursorColumn() < 1 ||
      screen.CursorColumn() > Screen::kColumns + 1) {
    Fail("the cursor left the screen", screen);
  }
}

// Kept out of the coverage the fuzzer steers by: it is the check, not the
// program, and it runs over every cell.
__attribute__((no_sanitize("coverage"))) void CheckCells(const Screen& screen) {
  for (unsigned char cell : screen.Dump()) {
    if (cell != '\n' && (cell < 32 || cell > 126)) Fail("a character the program never prints on the screen", screen);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Harness h;
  double at = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = data[i];
    if (byte >= kFirstGapByte && byte < kFirstGapByte + sizeof kGaps / sizeof kGaps[0]) {
      at += kGaps[byte - kFirstGapByte];
    } else {
      h.platform.TypeAt(at, kal::fuzz::KeyFromByte(byte));
    }
  }
  h.platform.EndAt(at + kRunOn);

  double lastPollAt = -1;
  long pollsWithoutTime = 0;
  long waits = 0;
  h.platform.onEvent = [&](const Screen& screen, const ScriptedPlatform::Event& event) {
    if (event.kind == ScriptedPlatform::Event::Kind::Poll) {
      pollsWithoutTime = event.at == lastPollAt ? pollsWithoutTime + 1 : 0;
      lastPollAt = event.at;
      if (pollsWithoutTime > kMostPollsWithoutTime) Fail("polls without letting time pass", screen);
    }
    CheckCursor(screen);
    // Every cell only at one key wait in eight: the check is slow, and a
    // stray character stays until something covers it.
    if (event.kind == ScriptedPlatform::Event::Kind::Wait && ++waits % 8 == 0) CheckCells(screen);
  };

  const Harness::Result result = h.Run(kal::AllGames());
  if (result.ending == Harness::Ending::ProgramEnded && result.status != kal::kExitBreak) {
    Fail("the fatal error ended the program: status " + std::to_string(result.status), h.console.screen());
  }
  CheckCursor(h.console.screen());
  CheckCells(h.console.screen());
  return 0;
}
