// The waits with poll, which every Unix has.
#include <poll.h>

#include <cerrno>

#include "console/hot.h"
#include "terminal/waits.h"

namespace kal::terminal {

namespace {

class PollWaits final : public Waits {
 public:
  PollWaits(int keyboard, int wakeUp) : fds_{{keyboard, POLLIN, 0}, {wakeUp, POLLIN, 0}} {}

  KAL_HOT Ready Wait(double timeoutMs) override {
    fds_[0].revents = fds_[1].revents = 0;
    // Without a wake-up pipe only the keyboard is polled; the second revents keeps the 0 set
    // above, so wakeUp stays false.
    const nfds_t count = fds_[1].fd >= 0 ? 2 : 1;
    Ready ready;
    // A timeout (0) and an interrupting signal (-1) both return with neither flag set.
    if (poll(fds_, count, PollTimeoutMs(timeoutMs)) > 0) {
      // poll reports POLLHUP and POLLERR unasked; they count as keyboard readiness.
      ready.keyboard = (fds_[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
      ready.wakeUp = (fds_[1].revents & POLLIN) != 0;
    }
    return ready;
  }

 private:
  struct pollfd fds_[2];
};

}  // namespace

std::unique_ptr<Waits> Waits::Open(int keyboard, int wakeUp) { return std::make_unique<PollWaits>(keyboard, wakeUp); }

const char* Waits::Kind() { return "poll"; }

}  // namespace kal::terminal
