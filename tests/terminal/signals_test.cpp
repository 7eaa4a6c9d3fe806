// The signals, each case in a child process of its own: handlers belong to
// the process, and most cases end it.
#include "terminal/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "terminal/signal_table.h"

namespace kal::terminal {
namespace {

constexpr char kLeave[] = "\x1b[?1049l";

// Runs `body` in a child and returns its wait status; a child still running
// after ten seconds is stuck, and is killed.
template <typename Body>
int InChild(Body&& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    struct rlimit none {};
    setrlimit(RLIMIT_CORE, &none);  // the crash signals dump no core
    _exit(body());
  }
  for (int tick = 0; tick < 1000; ++tick) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    const struct timespec wait = {0, 10'000'000};
    nanosleep(&wait, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ADD_FAILURE() << "the child was still running after ten seconds";
  return -1;
}

// A pipe the emergency restore writes to, and what came through it.
struct Output {
  int fds[2] = {-1, -1};
  Output() { EXPECT_EQ(pipe(fds), 0); }
  ~Output() {
    close(fds[0]);
    close(fds[1]);
  }
  std::string Received() {
    std::string text;
    char buffer[256];
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  RestorePlan Plan() const {
    RestorePlan plan;
    plan.outputFd = fds[1];
    plan.leaveScreen = kLeave;
    return plan;
  }
};

// A pseudo-terminal's slave end, to have modes to set and put back.
struct PseudoTerminal {
  int master = -1, slave = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    close(slave);
    close(master);
  }
};

bool Ignored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}
bool Handled(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL;
}

// As nohup leaves SIGHUP: a signal the program was started with ignored
// stays ignored; only a crash and the program's own signals (a resize, the
// watchdog) are taken over all the same.
TEST(Signals, ASignalStartedIgnoredStaysIgnored) {
  const int status = InChild([] {
    for (int signal : {SIGHUP, SIGTERM, SIGUSR1, SIGPIPE, SIGSEGV, SIGWINCH, SIGALRM}) std::signal(signal, SIG_IGN);
    InstallSignalHandlers();
    int failed = 0;
    for (int signal : {SIGHUP, SIGTERM, SIGUSR1, SIGPIPE}) failed |= !Ignored(signal);
    for (int signal : {SIGSEGV, SIGWINCH, SIGALRM, SIGINT, SIGUSR2}) failed |= !Handled(signal) << 1;
    return failed;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a signal started ignored was taken over";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a signal the program must handle was left alone";
}

// The emergency restore puts the modes back, leaves the alternate screen,
// and puts back the file flags the program found (here a terminal left
// non-blocking by a program before it).
TEST(Signals, TheEmergencyRestorePutsTheModesBackAndLeavesTheAlternateScreen) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave, 0);
  struct termios before {};
  ASSERT_EQ(tcgetattr(terminal.slave, &before), 0);
  struct termios raw = before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  ASSERT_EQ(tcsetattr(terminal.slave, TCSANOW, &raw), 0);
  Output output;
  RestorePlan plan = output.Plan();
  plan.modesFd = terminal.slave;
  plan.modes = before;
  plan.outputFlags = fcntl(output.fds[1], F_GETFL) | O_NONBLOCK;
  PrepareRestore(plan);
  EmergencyRestore();
  EXPECT_EQ(output.Received(), kLeave);
  struct termios after {};
  ASSERT_EQ(tcgetattr(terminal.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_NE(fcntl(output.fds[1], F_GETFL) & O_NONBLOCK, 0);
}

// On a terminal that takes nothing more (its buffer full, its reader
// stopped) the restore drops the string rather than hang, and still puts
// the blocking flags back.
TEST(Signals, TheEmergencyRestoreNeverBlocksOnAStuckTerminal) {
  Output output;
  const int status = InChild([&] {
    fcntl(output.fds[1], F_SETFL, O_NONBLOCK);
    const std::string fill(4096, 'x');
    while (write(output.fds[1], fill.data(), fill.size()) > 0) {
    }
    fcntl(output.fds[1], F_SETFL, 0);
    RestorePlan plan = output.Plan();
    plan.outputFlags = 0;
    PrepareRestore(plan);
    EmergencyRestore();
    return (fcntl(output.fds[1], F_GETFL) & O_NONBLOCK) == 0 ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Every signal whose default ends the process and that the program does
// not act on itself, SIGIO among them on Linux: the terminal is restored,
// then the process dies of that very signal.
TEST(Signals, EverySignalThatKillsRestoresTheTerminalFirstAndKillsAsBefore) {
  int tried = 0;
  for (int signal = 1; signal <= HighestSignal(); ++signal) {
    struct sigaction current {};
    if (ActionOf(signal) != SignalAction::kRestore || sigaction(signal, nullptr, &current) != 0) continue;
    SCOPED_TRACE(signal);
    ++tried;
    Output output;
    const int status = InChild([&] {
      PrepareRestore(output.Plan());
      InstallSignalHandlers();
      raise(signal);
      return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(output.Received(), kLeave);
  }
  EXPECT_GE(tried, 15);
#if defined(__linux__)
  EXPECT_EQ(ActionOf(SIGIO), SignalAction::kRestore);
#endif
}

// The table against the system's own defaults: a signal ends a process at
// its default exactly when the program restores the terminal for it or
// takes it as a request to end. (The C library's own signals, 32 and 33
// with glibc, are no program's to handle, and what they do depends on the
// library's threads.)
TEST(SignalTable, AgreesWithTheSystemOnWhichSignalsEndAProcess) {
  for (int signal = 1; signal <= HighestSignal(); ++signal) {
    struct sigaction current {};
    if (signal == SIGKILL || signal == SIGSTOP || sigaction(signal, nullptr, &current) != 0) continue;
    SCOPED_TRACE(signal);
    const pid_t pid = fork();
    if (pid == 0) {
      struct rlimit none {};
      setrlimit(RLIMIT_CORE, &none);
      std::signal(signal, SIG_DFL);
      sigset_t only;
      sigemptyset(&only);
      sigaddset(&only, signal);
      sigprocmask(SIG_UNBLOCK, &only, nullptr);
      kill(getpid(), signal);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(pid, SIGCONT);
      waitpid(pid, &status, 0);
    }
    const bool ends = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    const SignalAction action = ActionOf(signal);
    const bool restores = action == SignalAction::kRestore || action == SignalAction::kEnd ||
                          action == SignalAction::kWatchdog;
    EXPECT_EQ(restores, ends) << ActionName(action);
  }
}

// The watchdog: an end asked for by a signal that the program cannot
// reach (its output stuck) ends it from the timer, with the terminal
// restored and the status the signal asked for. It is armed once, by the
// first request, so that requests that keep coming cannot put it off, and
// neither an inherited blocked SIGALRM nor a timer that cannot be made
// keeps it from ringing.
TEST(Signals, TheWatchdogEndsAStuckEndWhateverComesAfterIt) {
  struct Case {
    const char* what;
    void (*before)();  // run before the handlers are installed
    bool repeat;       // SIGTERM again every 50 ms
  };
  const Case cases[] = {
      {"one request", [] {}, false},
      {"a request every 50 ms", [] {}, true},
      {"SIGALRM blocked by the parent",
       [] {
         sigset_t alarm;
         sigemptyset(&alarm);
         sigaddset(&alarm, SIGALRM);
         sigprocmask(SIG_BLOCK, &alarm, nullptr);
       },
       true},
#ifdef RLIMIT_SIGPENDING
      {"no timer to be had (no pending signals allowed)",
       [] {
         struct rlimit none {};
         setrlimit(RLIMIT_SIGPENDING, &none);
       },
       true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Output output;
    const int status = InChild([&] {
      c.before();
      PrepareRestore(output.Plan());
      InstallSignalHandlers();
      raise(SIGTERM);
      // The end is never acted on, as when a write holds the program.
      for (;;) {
        const struct timespec wait = {0, 50'000'000};
        nanosleep(&wait, nullptr);
        if (c.repeat) raise(SIGTERM);
      }
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
    EXPECT_EQ(output.Received(), kLeave);
  }
}

// A Ctrl+C's end is held to the watchdog's time as a signal's is: stuck,
// the program ends from the timer with the terminal restored and the
// break's status; a signal's end that comes after it has its own status.
TEST(Signals, TheWatchdogEndsAStuckBreakWithItsStatus) {
  for (const bool signalAfter : {false, true}) {
    SCOPED_TRACE(signalAfter ? "SIGTERM after the break" : "the break alone");
    Output output;
    const int status = InChild([&] {
      PrepareRestore(output.Plan());
      InstallSignalHandlers();
      EndWithin(130);
      if (signalAfter) raise(SIGTERM);
      for (;;) {
        const struct timespec wait = {0, 50'000'000};
        nanosleep(&wait, nullptr);
      }
      return 0;
    });
    const int expected = signalAfter ? 128 + SIGTERM : 130;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected) << "status " << status;
    EXPECT_EQ(output.Received(), kLeave);
  }
}

// A handled signal sets its flag, once, and wakes the waits.
TEST(Signals, AResizeSetsItsFlagOnceAndWakesTheWaits) {
  const int status = InChild([] {
    const int wakeUp = OpenWakeUp();
    InstallSignalHandlers();
    raise(SIGWINCH);
    struct pollfd ready = {wakeUp, POLLIN, 0};
    const bool woke = poll(&ready, 1, 0) == 1;
    DrainWakeUp();
    const bool drained = poll(&ready, 1, 0) == 0;
    const bool once = TakeResize() && !TakeResize();
    return (woke ? 0 : 1) | (drained ? 0 : 2) | (once ? 0 : 4) | (EndSignal() == 0 ? 0 : 8);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kal::terminal
