// What the terminal edition does with each signal. The table is derived:
// every signal whose default action ends the process restores the
// terminal before it does, unless the program handles it itself, so no
// signal of any system can be left out; the only list kept by hand is the
// short one of signals whose default does not end the process. Pure.
#pragma once

namespace kal::terminal {

enum class SignalAction {
  kRestore,      // its default ends the process: the terminal is put back, then the process dies of it
  kEnd,          // asks the program to end (TERM, HUP, INT, QUIT): it ends tidily with status 128 + n
  kSuspend,      // TSTP: the terminal is put back, the program stops, and takes the terminal again
  kContinue,     // CONT: the screen is drawn again
  kResize,       // WINCH: the screen is drawn again at the new size
  kWatchdog,     // ALRM: ends a program whose asked-for end is stuck on a stopped terminal
  kIgnore,       // its default is to ignore it: left alone
  kStop,         // its default stops the process (TTIN, TTOU): left alone
  kUncatchable,  // KILL and STOP: no program can act on them
};

// The action for `signal`, 1 to HighestSignal().
SignalAction ActionOf(int signal);
// The action's one word, as the signal list prints it.
const char* ActionName(SignalAction action);
// The highest signal number of the system (the last real-time one where
// there are real-time signals).
int HighestSignal();
// A crash of the program's own (SEGV, BUS, FPE, ILL, ABRT): its handler is
// installed even when the program was started with the signal ignored,
// since ignoring a fault only repeats it. Every other signal the program
// was started with ignored (as nohup does for HUP) stays ignored.
bool IsCrash(int signal);

}  // namespace kal::terminal
