/*
 * Offers the unwritten remainder to the terminal until it is all taken, waiting or resting between
 * tries.
 */
#include "terminal/writer.h"

#include <algorithm>
#include <cerrno>

#include "console/hot.h"

namespace kal::terminal {

KAL_HOT WriteResult WriteAll(std::string_view bytes, WriteIo& io) {
  std::size_t done = 0;
  double rest = 0;  // before the next try after one that took nothing
  while (done < bytes.size()) {
    const long n = io.Write(bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      rest = 0;
      continue;
    }
    // Kept at once, since EndAsked may change errno before the last test of it.
    const int error = n < 0 ? errno : 0;
    if (n < 0 && error != EINTR && error != EAGAIN && error != EWOULDBLOCK) return WriteResult::kGone;
    if (io.EndAsked()) return WriteResult::kEndAsked;
    if (n == 0) {
      if (rest > 0) io.Rest(rest);
      // Successive empty writes rest 0, 1, 2, 4 and so on to 64, then 100 ms.
      rest = std::clamp(rest * 2, 1.0, kLongestRestMs);
    } else if (error != EINTR) {
      io.WaitWritable();
    }
    if (io.EndAsked()) return WriteResult::kEndAsked;
  }
  return WriteResult::kWritten;
}

}  // namespace kal::terminal
