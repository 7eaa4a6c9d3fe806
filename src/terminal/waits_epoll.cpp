// The waits with epoll, Linux's: the terminal is registered once, so a
// wait does not ask it afresh each time (poll does, and on a terminal that
// costs as much as the blink it waits for). A kernel without epoll_pwait2
// (before 5.11) or without epoll at all gets ppoll. Where the C library
// lacks epoll_pwait2 (glibc before 2.35, musl), epoll_pwait waits instead,
// to the millisecond.
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "console/hot.h"
#include "terminal/waits.h"

namespace kal::terminal {

namespace {

class EpollWaits final : public Waits {
 public:
  EpollWaits(int keyboard, int wakeUp) : fds_{{keyboard, POLLIN, 0}, {wakeUp, POLLIN, 0}} {
    set_ = epoll_create1(EPOLL_CLOEXEC);
    for (const int fd : {keyboard, wakeUp}) {
      struct epoll_event watch {};
      watch.events = EPOLLIN;
      watch.data.fd = fd;
      if (set_ >= 0 && fd >= 0 && epoll_ctl(set_, EPOLL_CTL_ADD, fd, &watch) != 0) Close();
    }
  }
  ~EpollWaits() override { Close(); }

  KAL_HOT Ready Wait(double timeoutMs) override {
    struct timespec limit {};
    if (timeoutMs >= 0) {
      const long long ns = WholeAtLeast(timeoutMs * 1e6);
      limit.tv_sec = static_cast<time_t>(ns / 1000000000);
      limit.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    const struct timespec* until = timeoutMs < 0 ? nullptr : &limit;
    fds_[0].revents = fds_[1].revents = 0;
    Ready ready;
    if (set_ >= 0) {
      struct epoll_event events[2];
#ifdef KAL_HAVE_EPOLL_PWAIT2
      const int count = epoll_pwait2(set_, events, 2, until, nullptr);
#else
      const int count = epoll_pwait(set_, events, 2, PollTimeoutMs(timeoutMs), nullptr);
#endif
      for (int i = 0; i < count; ++i) {
        const bool keyboard = events[i].data.fd == fds_[0].fd;
        (keyboard ? ready.keyboard : ready.wakeUp) = (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0;
      }
      if (count >= 0 || errno != ENOSYS) return ready;
      Close();
    }
    if (ppoll(fds_, fds_[1].fd >= 0 ? 2 : 1, until, nullptr) > 0) {
      ready.keyboard = (fds_[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
      ready.wakeUp = (fds_[1].revents & POLLIN) != 0;
    }
    return ready;
  }

 private:
  void Close() {
    if (set_ >= 0) close(set_);
    set_ = -1;
  }

  int set_ = -1;
  struct pollfd fds_[2];
};

}  // namespace

std::unique_ptr<Waits> Waits::Open(int keyboard, int wakeUp) { return std::make_unique<EpollWaits>(keyboard, wakeUp); }

const char* Waits::Kind() { return "epoll"; }

}  // namespace kal::terminal
