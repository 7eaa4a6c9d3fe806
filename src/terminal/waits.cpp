/*
 * Rounds a wait's fractional length up to the whole number the system calls take.
 */
#include <climits>

#include "console/hot.h"
#include "terminal/waits.h"

namespace kal::terminal {

int PollTimeoutMs(double timeoutMs) {
  if (timeoutMs < 0) return -1;
  // Capped before the cast, which is undefined beyond int's range.
  return timeoutMs >= INT_MAX ? INT_MAX : static_cast<int>(WholeAtLeast(timeoutMs));
}

KAL_HOT long long WholeAtLeast(double value) {
  const auto whole = static_cast<long long>(value);  // toward zero: at or below
  return static_cast<double>(whole) < value ? whole + 1 : whole;
}

}  // namespace kal::terminal
