// The program's one way of waiting: for a key, a signal's wake-up or the
// end of a pause, blocking all the while. Two builds of it, chosen when the
// program is built: epoll on Linux, whose waits do not ask the terminal
// afresh each time, and poll everywhere else (or wherever the build is told
// KAL_PORTABLE_WAITS).
#pragma once

#include <memory>

namespace kal::terminal {

class Waits {
 public:
  struct Ready {
    bool keyboard = false;  // bytes to read, or the terminal hung up
    bool wakeUp = false;    // a signal has come
  };

  // Waits on `keyboard` and on `wakeUp` (the signals' pipe, or -1).
  static std::unique_ptr<Waits> Open(int keyboard, int wakeUp);
  // The name of the build's kind of wait, for a test to tell them apart.
  static const char* Kind();
  virtual ~Waits() = default;

  // Blocks until the keyboard or the wake-up has something, a signal
  // interrupts, or `timeoutMs` has passed (negative: no limit).
  virtual Ready Wait(double timeoutMs) = 0;
};

// The timeout of a wait in whole milliseconds, as poll takes it: rounded
// up, so that a wait never ends before its deadline and then spins on a
// timeout of 0; -1 for none.
int PollTimeoutMs(double timeoutMs);
// The least whole number not below `value` (0 or more, and below 2^62):
// worked out here, so that the menu's wake calls nothing of the C
// library's mathematics.
long long WholeAtLeast(double value);

}  // namespace kal::terminal
