#include "terminal/signals.h"

#include <fcntl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/hot.h"
#include "terminal/signal_table.h"

// Where the system has no per-process timers (macOS), the watchdog uses
// the interval timer alone.
#if defined(_POSIX_TIMERS) && _POSIX_TIMERS > 0
#define KAL_HAVE_TIMERS 1
#endif

namespace kal::terminal {

namespace {

// Once the player has asked to end, the program has this long to leave the
// terminal tidy; a write stuck on a stopped terminal cannot hold it longer.
constexpr long kEndWithinUs = 500'000;

volatile sig_atomic_t g_end = 0;  // the signal that asks the program to end
volatile sig_atomic_t g_endStatus = 0;  // the status a key asked to end with
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continue = 0;
volatile sig_atomic_t g_watchdogArmed = 0;
int g_wakePipe[2] = {-1, -1};
#ifdef KAL_HAVE_TIMERS
timer_t g_timer{};
bool g_haveTimer = false;
#endif

// The restore plan, copied into fixed storage a handler can read.
RestorePlan g_plan;
char g_leaveScreen[256] = "";

void WakeUp() {
  const int saved = errno;
  if (g_wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(g_wakePipe[1], &byte, 1);
  }
  errno = saved;
}

// Arms the watchdog, once: a later request to end must not put it off.
// Async-signal-safe. Without a timer of its own (none on the system, or
// none to be had, as under a pending-signal limit of 0) the interval timer
// serves.
void ArmWatchdog() {
  if (g_watchdogArmed != 0) return;
  g_watchdogArmed = 1;
#ifdef KAL_HAVE_TIMERS
  if (g_haveTimer) {
    struct itimerspec once {};
    once.it_value.tv_nsec = kEndWithinUs * 1000;
    if (timer_settime(g_timer, 0, &once, nullptr) == 0) return;
  }
#endif
  struct itimerval once {};
  once.it_value.tv_usec = kEndWithinUs;
  setitimer(ITIMER_REAL, &once, nullptr);
}

void OnEnd(int signal) {
  g_end = signal;
  ArmWatchdog();
  WakeUp();
}
void OnResize(int) {
  g_resize = 1;
  WakeUp();
}
void OnSuspend(int) {
  g_suspend = 1;
  WakeUp();
}
void OnContinue(int) {
  g_continue = 1;
  WakeUp();
}

// A crash, or a signal the program has no use for but whose default ends
// it: the terminal is restored first, then the process dies of the same
// signal, as the shell expects to see it. Should the signal not end it
// after all, it ends with the status a shell gives a death by signal.
void OnFatalSignal(int signal) {
  EmergencyRestore();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + signal);
}

// The watchdog rings only when an end asked for by a signal or a Ctrl+C
// has not come in its time: output is stuck on a stopped terminal. The
// program ends from here with the status the signal (or the key) asked
// for. A SIGALRM from anyone else is a signal whose default ends the
// process.
void OnWatchdog(int signal) {
  if (g_watchdogArmed == 0 || (g_end == 0 && g_endStatus == 0)) OnFatalSignal(signal);
  EmergencyRestore();
  _exit(g_end != 0 ? 128 + g_end : g_endStatus);
}

// No SA_RESTART: a wait must see the signal.
void Install(int signal, void (*handler)(int), bool keepIgnored, sigset_t& installed) {
  struct sigaction action {};
  if (keepIgnored && sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  if (sigaction(signal, &action, nullptr) == 0) sigaddset(&installed, signal);
}

}  // namespace

void PrepareRestore(const RestorePlan& plan) {
  // Fits, or is not written at all: half a sequence would be worse.
  const std::size_t length = std::strlen(plan.leaveScreen);
  if (length < sizeof g_leaveScreen) {
    std::memcpy(g_leaveScreen, plan.leaveScreen, length + 1);
  } else {
    g_leaveScreen[0] = '\0';
  }
  g_plan = plan;
  g_plan.leaveScreen = g_leaveScreen;
}

void EmergencyRestore() {
  if (g_plan.modesFd >= 0) tcsetattr(g_plan.modesFd, TCSANOW, &g_plan.modes);
  const int out = g_plan.outputFd;
  if (out < 0) return;
  const int flags = fcntl(out, F_GETFL);
  if (flags >= 0) fcntl(out, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] ssize_t n = write(out, g_leaveScreen, std::strlen(g_leaveScreen));
  // The flags as the program found them; the input's last, as it usually
  // shares its flags with the output.
  const int outFlags = g_plan.outputFlags >= 0 ? g_plan.outputFlags : flags;
  if (outFlags >= 0) fcntl(out, F_SETFL, outFlags);
  if (g_plan.inputFd >= 0 && g_plan.inputFlags >= 0) fcntl(g_plan.inputFd, F_SETFL, g_plan.inputFlags);
}

int OpenWakeUp() {
  if (g_wakePipe[0] >= 0) return g_wakePipe[0];
  if (pipe(g_wakePipe) != 0) {
    g_wakePipe[0] = g_wakePipe[1] = -1;
    return -1;
  }
  for (int fd : g_wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return g_wakePipe[0];
}

void DrainWakeUp() {
  if (g_wakePipe[0] < 0) return;
  char drain[64];
  while (read(g_wakePipe[0], drain, sizeof drain) > 0) {
  }
}

void InstallSignalHandlers() {
  sigset_t installed;
  sigemptyset(&installed);
  for (int signal = 1; signal <= HighestSignal(); ++signal) {
    switch (ActionOf(signal)) {
      case SignalAction::kRestore: Install(signal, OnFatalSignal, !IsCrash(signal), installed); break;
      case SignalAction::kEnd: Install(signal, OnEnd, true, installed); break;
      case SignalAction::kSuspend: Install(signal, OnSuspend, false, installed); break;
      case SignalAction::kContinue: Install(signal, OnContinue, false, installed); break;
      case SignalAction::kResize: Install(signal, OnResize, false, installed); break;
      case SignalAction::kWatchdog: Install(signal, OnWatchdog, false, installed); break;
      case SignalAction::kIgnore:
      case SignalAction::kStop:
      case SignalAction::kUncatchable: break;
    }
  }
  sigprocmask(SIG_UNBLOCK, &installed, nullptr);
#ifdef KAL_HAVE_TIMERS
  if (!g_haveTimer) {
    struct sigevent alarm {};
    alarm.sigev_notify = SIGEV_SIGNAL;
    alarm.sigev_signo = SIGALRM;
    g_haveTimer = timer_create(CLOCK_MONOTONIC, &alarm, &g_timer) == 0;
  }
#endif
}

KAL_HOT int EndSignal() { return g_end; }

void EndWithin(int status) {
  g_endStatus = status;
  ArmWatchdog();
}

KAL_HOT bool TakeResize() {
  const bool taken = g_resize != 0;
  g_resize = 0;
  return taken;
}
KAL_HOT bool TakeSuspend() {
  const bool taken = g_suspend != 0;
  g_suspend = 0;
  return taken;
}
KAL_HOT bool TakeContinue() {
  const bool taken = g_continue != 0;
  g_continue = 0;
  return taken;
}
bool ContinuePending() { return g_continue != 0; }
void AskSuspend() { g_suspend = 1; }

void StopProgram() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  // Here the shell has resumed us.
  sigaction(SIGTSTP, &ours, nullptr);
  g_continue = 0;
}

}  // namespace kal::terminal
