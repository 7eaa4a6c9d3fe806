/*
 * Turns a fractional limit into poll's int: 0.2 gives 1, 3e9 is capped at INT_MAX.
 */
#include <climits>
#include <cmath>

#include "terminal/waits.h"

namespace kal::terminal {

int PollTimeoutMs(double timeoutMs) {
  if (timeoutMs < 0) return -1;
  const double ms = std::ceil(timeoutMs);
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace kal::terminal
