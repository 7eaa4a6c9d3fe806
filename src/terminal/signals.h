// The signals: a handler for each one the table (signal_table.h) acts on,
// which only sets a flag and wakes the waits; the emergency restore that a
// crash or a killing signal runs before the process dies; and the watchdog
// that ends a program whose asked-for end is stuck on a stopped terminal.
// Signal handlers are the process's own, so this part is too: one set of
// handlers, flags and restore plan for the whole program.
#pragma once

#include <termios.h>

namespace kal::terminal {

// What the emergency restore puts back, prepared before anything can go
// wrong: it runs inside a signal handler, with async-signal-safe calls only.
struct RestorePlan {
  int modesFd = -1;  // the terminal whose modes are put back, -1 for none
  struct termios modes {};
  int outputFd = -1;  // where the string that leaves the alternate screen goes
  const char* leaveScreen = "";
  // The file status flags (O_NONBLOCK) to put back on each, -1 to leave.
  int inputFd = -1, inputFlags = -1;
  int outputFlags = -1;
};
// Copies `plan` for the emergency restore; it may be called again at any
// time to change it.
void PrepareRestore(const RestorePlan& plan);
// Puts the terminal back: its modes, the normal screen, its file flags. The
// string that leaves the alternate screen is written without blocking: on
// a stopped terminal it is dropped rather than left to hang the program.
void EmergencyRestore();

// Opens the pipe a handler writes a byte to, so that a wait wakes for every
// signal; returns its read end (-1 when no pipe could be made: the waits
// then see signals only as interrupted waits).
int OpenWakeUp();
// Empties the pipe once its bytes have woken a wait.
void DrainWakeUp();

// Installs a handler for every signal the table has one for, unblocks them
// all (a blocked SIGALRM inherited from the parent would silence the
// watchdog), and prepares the watchdog's timer. A signal the program was
// started with ignored stays ignored, as nohup means it to, crashes aside.
void InstallSignalHandlers();

// The signal that last asked the program to end, 0 while none has.
int EndSignal();
// Ctrl+C typed: the program is to end with `status`, and the watchdog
// holds it to that as for a signal, should its end be stuck on a slow or
// stopped terminal.
void EndWithin(int status);
// Each true once for every time its signal (or Ctrl+Z, for the suspend)
// has come since it was last taken.
bool TakeResize();
bool TakeSuspend();
bool TakeContinue();
// True while a continue has come that TakeContinue has yet to take.
bool ContinuePending();
// Ctrl+Z typed: the program suspends as for SIGTSTP.
void AskSuspend();
// Stops the program as SIGTSTP's default would, and takes the signal back
// once the shell continues it.
void StopProgram();

}  // namespace kal::terminal
