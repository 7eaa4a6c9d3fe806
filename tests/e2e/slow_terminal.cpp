// A terminal that reads slowly, as a slow serial line or ssh over a bad
// link does: a command runs on a pseudo-terminal of 80 x 25 whose other
// side this program reads at a given rate, so that what the command writes
// backs up behind it. The steps on the command line say what it does:
//
//   slow_terminal STEP... -- COMMAND [ARGUMENT...]
//
//   rate N      from now on read N bytes a second (0: as fast as they come)
//   wait TEXT   read until TEXT has come (at most 30 s)
//   type BYTES  type the bytes (a shell's $'\x03' is a Ctrl+C)
//   sleep S     go on reading for S seconds
//   resize N    make the window a row taller and back again, N times, 50 ms
//               apart: each time the command draws its screen again
//   end S       go on reading until the command has ended, at most S
//               seconds; print "ended after N ms, M bytes unread": the time
//               from this step, and what was still to be read then (read
//               at full speed once the command has ended); a command still
//               running then is killed
//
// Exits 0 when every step did what it said, 1 otherwise (a text that never
// came, a command that did not end in time).
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_master = -1;
pid_t g_child = -1;
bool g_ended = false;
double g_rate = 0;         // bytes a second, 0 for full speed
double g_allowance = 0;    // bytes the rate lets through by now
Clock::time_point g_last;  // when the allowance was last topped up
std::string g_seen;        // read since the last wait

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

bool ChildEnded() {
  if (!g_ended && waitpid(g_child, nullptr, WNOHANG) == g_child) g_ended = true;
  return g_ended;
}

// Reads for up to `seconds` at the current rate; false once the terminal
// has closed.
bool ReadFor(double seconds) {
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
    std::size_t want = 65536;
    if (g_rate > 0) {
      g_allowance = std::min(g_allowance + SecondsSince(g_last) * g_rate, std::max(1.0, g_rate / 100));
      g_last = Clock::now();
      want = static_cast<std::size_t>(g_allowance);
      if (want == 0) {
        const struct timespec tick = {0, 2'000'000};
        nanosleep(&tick, nullptr);
        continue;
      }
    }
    struct pollfd fd = {g_master, POLLIN, 0};
    if (poll(&fd, 1, 10) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(g_master, buffer, std::min(want, sizeof buffer));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;  // EIO: the command and all it started have closed the terminal
    }
    g_seen.append(buffer, static_cast<std::size_t>(n));
    if (g_rate > 0) g_allowance -= static_cast<double>(n);
  }
  return true;
}

bool Wait(const std::string& text) {
  const Clock::time_point start = Clock::now();
  while (g_seen.find(text) == std::string::npos) {
    if (SecondsSince(start) > 30 || !ReadFor(0.02)) {
      std::fprintf(stderr, "slow_terminal: [%s] never came\n", text.c_str());
      return false;
    }
  }
  g_seen.clear();
  return true;
}

bool End(double seconds) {
  const Clock::time_point start = Clock::now();
  while (!ChildEnded() && SecondsSince(start) < seconds) {
    if (!ReadFor(0.005)) break;
    ChildEnded();
  }
  const double ms = SecondsSince(start) * 1000;
  const bool inTime = ChildEnded();
  if (!inTime) {
    kill(-g_child, SIGKILL);  // the command's process group, the program in it
    waitpid(g_child, nullptr, 0);
    g_ended = true;
  }
  // What the command had written and the terminal had yet to read.
  g_rate = 0;
  g_seen.clear();
  ReadFor(0.3);
  std::printf("ended after %.0f ms, %zu bytes unread\n", ms, g_seen.size());
  std::fflush(stdout);
  if (!inTime) std::fprintf(stderr, "slow_terminal: the command still ran after %g s\n", seconds);
  return inTime;
}

}  // namespace

int main(int argc, char** argv) {
  int command = 1;
  while (command < argc && std::strcmp(argv[command], "--") != 0) ++command;
  if (command + 1 >= argc) {
    std::fprintf(stderr, "usage: slow_terminal STEP... -- COMMAND [ARGUMENT...]\n");
    return 2;
  }
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  g_child = forkpty(&g_master, nullptr, nullptr, &size);
  if (g_child < 0) {
    std::perror("slow_terminal: forkpty");
    return 2;
  }
  if (g_child == 0) {
    execvp(argv[command + 1], argv + command + 1);
    std::perror("slow_terminal: exec");
    _exit(127);
  }
  g_last = Clock::now();
  bool ok = true;
  for (int i = 1; ok && i + 1 < command; i += 2) {
    const std::string step = argv[i], value = argv[i + 1];
    if (step == "rate") {
      g_rate = std::atof(value.c_str());
      g_allowance = 0;
      g_last = Clock::now();
    } else if (step == "wait") {
      ok = Wait(value);
    } else if (step == "type") {
      ok = write(g_master, value.data(), value.size()) == static_cast<ssize_t>(value.size());
    } else if (step == "sleep") {
      ReadFor(std::atof(value.c_str()));
    } else if (step == "resize") {
      for (int times = std::atoi(value.c_str()); times > 0; --times) {
        ++size.ws_row;
        ioctl(g_master, TIOCSWINSZ, &size);
        ReadFor(0.05);
        --size.ws_row;
        ioctl(g_master, TIOCSWINSZ, &size);
        ReadFor(0.05);
      }
    } else if (step == "end") {
      ok = End(std::atof(value.c_str()));
    } else {
      std::fprintf(stderr, "slow_terminal: unknown step %s\n", step.c_str());
      return 2;
    }
  }
  if (!g_ended) {
    kill(-g_child, SIGKILL);
    waitpid(g_child, nullptr, 0);
  }
  return ok ? 0 : 1;
}
