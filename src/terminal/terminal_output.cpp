#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/hot.h"
#include "terminal/signals.h"
#include "terminal/waits.h"

namespace kal::terminal {

namespace {

// The terminal of standard output opened again, non-blocking: a file of its
// own, whose flags no other process shares. -1 when it cannot be, or when
// what opens is not that same terminal.
int OpenOwnOutput() {
  const char* name = ttyname(STDOUT_FILENO);
  if (name == nullptr) return -1;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {}, output {};
  if (fstat(fd, &opened) != 0 || fstat(STDOUT_FILENO, &output) != 0 || opened.st_rdev != output.st_rdev ||
      isatty(fd) == 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TerminalOutput::TerminalOutput(int wakeUp, int keyboard) : wakeUp_(wakeUp), keyboard_(keyboard) {
  out_ = OpenOwnOutput();
  own_ = out_ >= 0;
  if (!own_) out_ = STDOUT_FILENO;
}

TerminalOutput::~TerminalOutput() {
  if (own_) close(out_);
}

void TerminalOutput::DropUnshown() const { tcflush(out_, TCOFLUSH); }

KAL_HOT long TerminalOutput::Write(const char* bytes, std::size_t count) { return write(out_, bytes, count); }

void TerminalOutput::WaitFor(bool room, int ms) {
  // The keyboard only once there is someone to read it, else its bytes
  // would end every wait at once.
  struct pollfd fds[3] = {
      {woken_ ? keyboard_ : -1, POLLIN, 0}, {wakeUp_, POLLIN, 0}, {room ? out_ : -1, POLLOUT, 0}};
  if (poll(fds, 3, ms) <= 0) return;
  // The wake-up's bytes are spent here; the flags they stand for are not,
  // and the next wait acts on them.
  const bool signal = (fds[1].revents & POLLIN) != 0;
  if (signal) DrainWakeUp();
  const bool keys = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  if ((keys || signal) && woken_ && woken_(keys)) endByKeys_ = true;
}

void TerminalOutput::WaitWritable() { WaitFor(true, -1); }

void TerminalOutput::Rest(double ms) { WaitFor(false, PollTimeoutMs(ms)); }

KAL_HOT bool TerminalOutput::EndAsked() { return endByKeys_ || EndSignal() != 0; }

}  // namespace kal::terminal
