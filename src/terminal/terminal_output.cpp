#include "terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include "terminal/signals.h"

namespace kal::terminal {

long TerminalOutput::Write(const char* bytes, std::size_t count) { return write(STDOUT_FILENO, bytes, count); }

void TerminalOutput::WaitWritable() {
  struct pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {wakeUp_, POLLIN, 0}};
  // The wake-up's bytes are spent here; the flags they stand for are not,
  // and the next wait acts on them.
  if (poll(fds, wakeUp_ >= 0 ? 2 : 1, -1) > 0 && (fds[1].revents & POLLIN) != 0) DrainWakeUp();
}

bool TerminalOutput::EndAsked() { return EndSignal() != 0; }

}  // namespace kal::terminal
