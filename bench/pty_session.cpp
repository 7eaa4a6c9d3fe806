/*
 * Runs a program on a pseudo-terminal of its own and keeps a model of the screen it paints, so
 * that callers can wait for a screen state, time it and type keys. Output comes in through
 * ReadAvailable, which updates the byte count, the latest chunk and the screen before an observer
 * is asked; ReadUntil, WaitFor and Drain are ReadUntilAll with different observers. Nothing reads
 * between these calls, so a program that writes a lot can block until the next one. The child must
 * be reaped once, by Stop or else by the destructor, and exited_ records which.
 */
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
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kal::bench {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

PtySession::PtySession(const std::string& program, const std::string& term,
                       const std::vector<std::string>& args) {
  struct winsize size {};
  size.ws_row = TerminalModel::kRows;
  size.ws_col = TerminalModel::kColumns;
  // Taken before the fork, so times counted from here include the fork and the exec.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    setenv("TERM", term.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    // Reached only when execv fails. _exit keeps the child from running the exit handlers and
    // flushing the stdio buffers it copied from the parent.
    _exit(127);
  }
}

PtySession::~PtySession() {
  // After Stop has reaped the child its pid may belong to another process, so it must not be
  // signalled again.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtySession::ReadAvailable(std::size_t* got) {
  *got = 0;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // EIO: every holder of the terminal's other side has closed it.
  if (n == 0) return false;
  // An interrupted read still counts as open: true with *got at 0, so callers must check the count
  // too.
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  bytesRead_ += static_cast<std::size_t>(n);
  lastRead_.assign(buffer, static_cast<std::size_t>(n));
  screen_.Feed(lastRead_);
  *got = static_cast<std::size_t>(n);
  return true;
}

bool PtySession::ReadOnce(int timeoutMs, std::size_t* got) {
  *got = 0;
  struct pollfd fd = {master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return true;
  return ReadAvailable(got);
}

bool PtySession::ReadUntil(const Observer& observer, Clock::duration timeout) {
  return ReadUntilAll(
      {this}, [&](std::size_t, Clock::time_point at, std::size_t bytes) { return observer(at, bytes); },
      timeout);
}

// True only when the observer accepts; false at the timeout or as soon as one session's terminal
// closes.
bool PtySession::ReadUntilAll(const std::vector<PtySession*>& sessions, const EachObserver& observer,
                              Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  std::vector<pollfd> fds;
  for (const PtySession* session : sessions) fds.push_back({session->master_, POLLIN, 0});
  for (;;) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    // Rounded up: 0.4 ms left becomes 1, where 0 would make poll return at once and spin until the
    // deadline.
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    if (poll(fds.data(), fds.size(), ms) <= 0) continue;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      // A hangup also sets revents, though only POLLIN was asked for, so the read below notices
      // the closing.
      if (fds[i].revents == 0) continue;
      std::size_t got = 0;
      if (!sessions[i]->ReadAvailable(&got)) return false;
      if (got > 0 && observer(i, Clock::now(), got)) return true;
    }
  }
}

bool PtySession::WaitFor(const std::function<bool(const TerminalModel&)>& done, Clock::duration timeout,
                         Clock::time_point* at) {
  // A screen that already matches may bring no more output, and waiting for some would run into
  // the timeout.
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

long long PtySession::CpuNanoseconds() const {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid_) + "/task", error);
  if (error) return -1;
  long long total = 0;
  for (const auto& task : tasks) {
    // The first field is the thread's time on the CPU in nanoseconds. One unreadable thread voids
    // the sum, since a partial total would pass for a low one.
    std::ifstream file(task.path() / "schedstat");
    long long ns = -1;
    if (!(file >> ns)) return -1;
    total += ns;
  }
  return total;
}

long PtySession::PeakResidentKb() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    // The 6 skips "VmHWM:" and atol the blanks after it, so "VmHWM:  5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Returns the raw wait status, not an exit code, and 0 when the child was already reaped.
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
      // A closed terminal no longer paces the loop, so this pause keeps it from spinning until the
      // child can be reaped.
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
