// The painter fed any session of prints, moves, breaks, tabs, scrolls and
// clears, shown at any points, on every kind of terminal it meets: after
// every show the modelled terminal holds the screen, cell for cell, and its
// cursor stands where the screen's does; where writing the bottom-right
// cell would scroll the terminal, that cell is never written.
//
// Every choice takes the input's bytes in turn (from its end, as the data
// provider reads numbers): the first picks the kind of terminal, the later
// ones the session's steps, their places and texts, and when to show.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "terminal/painted_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kal::test::kTerminalKinds;
  FuzzedDataProvider input(data, size);
  const auto& kind = kTerminalKinds[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTerminalKinds) - 1)];
  const auto pick = [&](int n) { return input.ConsumeIntegralInRange(0, n - 1); };
  kal::Screen screen;
  kal::test::PaintedTerminal terminal(kind);
  terminal.Show(screen);
  while (input.remaining_bytes() > 0) {
    kal::test::RandomStep(screen, pick);
    if (pick(3) != 0) continue;
    if (pick(8) == 0) terminal.MoveCursorBehindItsBack(pick(kal::Screen::kRows), pick(kal::Screen::kColumns));
    terminal.Show(screen);
    const std::string difference = terminal.Difference(screen);
    if (!difference.empty()) {
      std::fprintf(stderr, "painter on a terminal that %s: %s\n", kind.name, difference.c_str());
      std::abort();
    }
  }
  return 0;
}
