#include "terminal/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/hot.h"

namespace kal::terminal {

namespace {

constexpr int kMaxReadsAtOnce = 64;

}  // namespace

KAL_HOT void Keyboard::Accept(std::vector<Key>& keys, double nowMs, News& news) {
  for (Key& key : keys) {
    if (key.size() == 1 && key[0] == ctrl::kSuspend) {
      news.suspend = true;
      continue;
    }
    if (key.size() == 1 && key[0] == ctrl::kBreak) {
      break_ = true;
      news.broke = true;
      queue_.Clear();
    }
    queue_.Push(std::move(key), nowMs);
  }
  keys.clear();
}

KAL_HOT Keyboard::News Keyboard::Read() {
  News news;
  unsigned char bytes[4096];
  // Every byte is read as it comes, whether or not the queue has room, so
  // that a Ctrl+C or a hang-up behind a flood is seen at once.
  for (int reads = 0; reads < kMaxReadsAtOnce; ++reads) {
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      news.gone = true;
      return news;
    }
    if (n < 0) break;
    const auto now = static_cast<long long>(clock_());
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(bytes[i], now, keys_);
    Accept(keys_, static_cast<double>(now), news);
    // A read short of the buffer took all there was; what comes after it
    // wakes the next wait. Only a full one asks whether more is waiting.
    if (n < static_cast<ssize_t>(sizeof bytes)) break;
    struct pollfd more = {fd_, POLLIN, 0};
    if (poll(&more, 1, 0) <= 0 || (more.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
  }
  // Keys the queue had no room for ring, as a full keyboard buffer did;
  // never after a break, which emptied the queue on purpose.
  news.overflowBell = queue_.TakeOverflowBell() && !break_;
  return news;
}

KAL_HOT Keyboard::News Keyboard::Expire(double nowMs) {
  News news;
  decoder_.Expire(static_cast<long long>(nowMs), keys_);
  Accept(keys_, nowMs, news);
  return news;
}

KAL_HOT double Keyboard::ExpiresInMs(double nowMs) const {
  const long long pending = decoder_.Deadline();
  if (pending < 0) return -1;
  return std::max(0.0, static_cast<double>(pending) - nowMs + 1);
}

}  // namespace kal::terminal
