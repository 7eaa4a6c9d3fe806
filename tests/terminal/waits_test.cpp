// The waits of this build (epoll, or poll with KAL_PORTABLE_WAITS and off
// Linux), on pipes standing for the keyboard and the signals' wake-up.
#include "terminal/waits.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace kal::terminal {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  void Put() { ASSERT_EQ(write(fds[1], "k", 1), 1); }
};

TEST(Waits, AWaitEndsForTheKeyboardForTheWakeUpOrAtItsTimeout) {
  Pipe keyboard, wakeUp;
  const auto waits = Waits::Open(keyboard.fds[0], wakeUp.fds[0]);
  SCOPED_TRACE(Waits::Kind());
  Waits::Ready ready = waits->Wait(1);
  EXPECT_FALSE(ready.keyboard || ready.wakeUp);
  keyboard.Put();
  ready = waits->Wait(-1);
  EXPECT_TRUE(ready.keyboard);
  EXPECT_FALSE(ready.wakeUp);
  char byte;
  ASSERT_EQ(read(keyboard.fds[0], &byte, 1), 1);
  wakeUp.Put();
  ready = waits->Wait(-1);
  EXPECT_FALSE(ready.keyboard);
  EXPECT_TRUE(ready.wakeUp);
  ASSERT_EQ(read(wakeUp.fds[0], &byte, 1), 1);
  // A keyboard that hangs up ends the wait too, so that the end is seen.
  close(keyboard.fds[1]);
  keyboard.fds[1] = -1;
  EXPECT_TRUE(waits->Wait(-1).keyboard);
}

TEST(Waits, WithoutAWakeUpTheKeyboardAloneIsWaitedOn) {
  Pipe keyboard;
  const auto waits = Waits::Open(keyboard.fds[0], -1);
  keyboard.Put();
  EXPECT_TRUE(waits->Wait(-1).keyboard);
}

// A timeout in whole milliseconds never ends the wait before its deadline:
// a wait woken a fraction early would spin on timeouts of 0.
TEST(Waits, PollTimeoutsAreRoundedUp) {
  struct Case {
    double ms;
    int timeout;
  };
  const Case cases[] = {{-1, -1}, {-0.5, -1}, {0, 0}, {0.001, 1}, {1, 1}, {199.2, 200}, {1e12, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(PollTimeoutMs(c.ms), c.timeout);
  }
}

// The rounding up behind every timeout, against the C library's own, over
// whole numbers, the values just beside them and timeouts in nanoseconds.
TEST(Waits, WholeAtLeastIsTheCeiling) {
  for (double whole = 0; whole < 5e9; whole = whole * 3 + 1) {
    for (const double value : {whole, std::nextafter(whole, 0.0), std::nextafter(whole, 1e18), whole + 0.5,
                               whole * 1e6 + 0.25, (whole + 0.2) * 1e6}) {
      SCOPED_TRACE(value);
      EXPECT_EQ(WholeAtLeast(value), static_cast<long long>(std::ceil(value)));
    }
  }
}

}  // namespace
}  // namespace kal::terminal
