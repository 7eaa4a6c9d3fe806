#include "terminal/signal_table.h"

#include <csignal>

namespace kal::terminal {

namespace {

struct Entry {
  int signal;
  SignalAction action;
};

// The signals the program acts on itself, and those whose default action
// does not end a process, each with why. Every signal not named here ends
// a process by default, so it restores the terminal first.
constexpr Entry kKnown[] = {
    {SIGKILL, SignalAction::kUncatchable},
    {SIGSTOP, SignalAction::kUncatchable},
    {SIGTERM, SignalAction::kEnd},
    {SIGHUP, SignalAction::kEnd},  // the terminal has gone
    {SIGINT, SignalAction::kEnd},
    {SIGQUIT, SignalAction::kEnd},
    {SIGTSTP, SignalAction::kSuspend},
    {SIGCONT, SignalAction::kContinue},
    {SIGWINCH, SignalAction::kResize},
    {SIGALRM, SignalAction::kWatchdog},
    {SIGCHLD, SignalAction::kIgnore},  // a child's end; the program has none
    {SIGURG, SignalAction::kIgnore},   // urgent data on a socket
    {SIGTTIN, SignalAction::kStop},    // reading the terminal from the background
    {SIGTTOU, SignalAction::kStop},    // changing its modes from the background
#ifdef SIGINFO
    {SIGINFO, SignalAction::kIgnore},  // the BSDs' status request (Ctrl+T)
#endif
#ifdef SIGTHR
    {SIGTHR, SignalAction::kIgnore},  // FreeBSD's threads library's own
#endif
#ifdef SIGLIBRT
    {SIGLIBRT, SignalAction::kIgnore},  // FreeBSD's real-time library's own
#endif
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__) || defined(__DragonFly__)
    {SIGIO, SignalAction::kIgnore},  // ignored by default on the BSDs, fatal elsewhere
#endif
};

}  // namespace

SignalAction ActionOf(int signal) {
  for (const Entry& entry : kKnown) {
    if (entry.signal == signal) return entry.action;
  }
  return SignalAction::kRestore;
}

const char* ActionName(SignalAction action) {
  switch (action) {
    case SignalAction::kRestore: return "restore";
    case SignalAction::kEnd: return "end";
    case SignalAction::kSuspend: return "suspend";
    case SignalAction::kContinue: return "continue";
    case SignalAction::kResize: return "resize";
    case SignalAction::kWatchdog: return "watchdog";
    case SignalAction::kIgnore: return "ignore";
    case SignalAction::kStop: return "stop";
    case SignalAction::kUncatchable: return "uncatchable";
  }
  return "?";
}

int HighestSignal() {
  int highest = 31;
#ifdef NSIG
  highest = NSIG - 1;
#endif
#ifdef SIGRTMAX
  if (SIGRTMAX > highest) highest = SIGRTMAX;
#endif
  return highest;
}

bool IsCrash(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL || signal == SIGABRT;
}

}  // namespace kal::terminal
