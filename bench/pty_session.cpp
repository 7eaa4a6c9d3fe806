#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kal::bench {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

PtySession::PtySession(const std::string& program, const std::string& term) {
  struct winsize size {};
  size.ws_row = TerminalModel::kRows;
  size.ws_col = TerminalModel::kColumns;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    setenv("TERM", term.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtySession::ReadOnce(int timeoutMs, std::size_t* got) {
  *got = 0;
  struct pollfd fd = {master_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // EIO: every holder of the terminal's other side has closed it.
  if (n == 0) return false;
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  bytesRead_ += static_cast<std::size_t>(n);
  screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  *got = static_cast<std::size_t>(n);
  return true;
}

bool PtySession::ReadUntil(const Observer& observer, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    std::size_t got = 0;
    if (!ReadOnce(ms, &got)) return false;
    if (got > 0 && observer(Clock::now(), got)) return true;
  }
}

bool PtySession::WaitFor(const std::function<bool(const TerminalModel&)>& done, Clock::duration timeout,
                         Clock::time_point* at) {
  if (done(screen_)) {
    if (at != nullptr) *at = Clock::now();
    return true;
  }
  return ReadUntil(
      [&](Clock::time_point when, std::size_t) {
        if (!done(screen_)) return false;
        if (at != nullptr) *at = when;
        return true;
      },
      timeout);
}

void PtySession::Drain(Clock::duration length) {
  ReadUntil([](Clock::time_point, std::size_t) { return false; }, length);
}

void PtySession::Type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("writing keys: ") + std::strerror(errno));
    }
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

long PtySession::CpuTicks() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in field 2 may hold blanks; the fields after it do not.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // Field 3 comes first here; utime and stime are fields 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::atol(field.c_str());
    if (number == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

long PtySession::TicksPerSecond() { return sysconf(_SC_CLK_TCK); }

long PtySession::PeakResidentKb() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int PtySession::Stop() {
  if (exited_) return 0;
  kill(pid_, SIGTERM);
  // The program restores the terminal and writes its last screen; read it
  // all so that it never waits on a full terminal.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool open = true;
  while (Clock::now() < deadline) {
    std::size_t got = 0;
    if (open) {
      open = ReadOnce(50, &got);
    } else {
      usleep(1000);
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return status;
    }
  }
  int status = 0;
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  exited_ = true;
  return status;
}

}  // namespace kal::bench
