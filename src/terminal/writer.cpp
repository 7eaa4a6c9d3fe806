/*
 * Moves past each partial write and retries the rest; after a refused one, an asked-for end is
 * checked before the wait and again after it, since a signal may be what ended it.
 */
#include "terminal/writer.h"

#include <cerrno>

namespace kal::terminal {

WriteResult WriteAll(std::string_view bytes, WriteIo& io) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = io.Write(bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // A write of 0 sets no errno, so it counts as error 0 and returns kGone.
    const int error = n < 0 ? errno : 0;
    if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK) return WriteResult::kGone;
    if (io.EndAsked()) return WriteResult::kEndAsked;
    if (error != EINTR) {
      io.WaitWritable();
      if (io.EndAsked()) return WriteResult::kEndAsked;
    }
  }
  return WriteResult::kWritten;
}

}  // namespace kal::terminal
