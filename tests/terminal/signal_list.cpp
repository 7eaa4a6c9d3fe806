// Prints what the terminal edition does with each signal, one line for each
// signal number from 1 to the system's highest, as "NUMBER ACTION", from
// the table the program itself installs. ACTION is one of:
//   restore      its default ends the process: the program puts the
//                terminal back (its modes, the normal screen) and dies of
//                the signal, so its status is 128 + NUMBER
//   end          asks the program to end (TERM, HUP, INT, QUIT): it ends
//                tidily, the terminal restored, with status 128 + NUMBER
//   suspend      TSTP: the terminal is put back and the program stops
//   continue     CONT: the program draws its screen again
//   resize       WINCH: the program draws its screen again at the new size
//   watchdog     ALRM: the program's own timer for an end stuck on a
//                stopped terminal; sent from outside, it acts as restore
//   ignore       its default ignores it, and so does the program
//   stop         its default stops the process (TTIN, TTOU); left alone
//   uncatchable  KILL and STOP, on which no program can act
//   reserved     the C library keeps it for its own use: no program can
//                handle it (glibc's 32 and 33)
#include <csignal>
#include <cstdio>

#include "terminal/signal_table.h"

int main() {
  using namespace kal::terminal;
  for (int signal = 1; signal <= HighestSignal(); ++signal) {
    struct sigaction current {};
    const bool reserved = sigaction(signal, nullptr, &current) != 0;
    std::printf("%d %s\n", signal, reserved ? "reserved" : ActionName(ActionOf(signal)));
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
