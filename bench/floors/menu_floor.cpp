// The floor for the menu's CPU: the least a program can do to show the
// title menu's blink. It writes the bytes the program wrote for its title
// screen once, then the bytes of one pass over and over on the menu's
// schedule, sleeping to each deadline in between: the prompt shown, 200 ms
// later blanked, 400 ms later shown again. Two writes a pass and nothing
// else; the benchmark measures the program's CPU against this one's.
//
//   menu_floor TITLE SHOWN BLANKED   (each argument the bytes to write)
#include <time.h>

#include <cerrno>
#include <cstdio>

#include "floor_output.h"

namespace {

constexpr long kShownNs = 200'000'000;
constexpr long kBlankNs = 400'000'000;

void SleepUntil(timespec* deadline, long ns) {
  deadline->tv_nsec += ns;
  while (deadline->tv_nsec >= 1'000'000'000) {
    deadline->tv_nsec -= 1'000'000'000;
    ++deadline->tv_sec;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, deadline, nullptr) == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: menu_floor TITLE SHOWN BLANKED\n");
    return 2;
  }
  floors::SetModes(0);
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  floors::WriteAll(argv[1]);
  // The program's first pass waits 200 ms before it shows the prompt.
  SleepUntil(&deadline, kShownNs);
  for (;;) {
    floors::WriteAll(argv[2]);
    SleepUntil(&deadline, kShownNs);
    floors::WriteAll(argv[3]);
    SleepUntil(&deadline, kBlankNs);
  }
}
