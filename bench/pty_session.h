// The program under measurement on a pseudo-terminal of 80 x 25 that the
// benchmark owns: it types keys, reads every byte the program writes into a
// model of the screen, and reads the program's CPU time and memory from
// /proc. Several sessions can be read side by side, so that the program and
// a floor to compare it with run on the same machine at the same moments.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_model.h"

namespace kal::bench {

using test::TerminalModel;

using Clock = std::chrono::steady_clock;

// Milliseconds between two moments, as a fraction.
double Milliseconds(Clock::duration d);

class PtySession {
 public:
  // Starts `program` with TERM=`term` and the arguments on a new
  // pseudo-terminal of 80 x 25. Throws std::runtime_error when the terminal
  // cannot be made.
  PtySession(const std::string& program, const std::string& term, const std::vector<std::string>& args = {});
  // Ends the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // When the program was started (just before the fork).
  Clock::time_point Started() const { return started_; }
  pid_t Pid() const { return pid_; }
  const TerminalModel& Screen() const { return screen_; }
  // Bytes the program has written so far, and those of the last read.
  std::size_t BytesRead() const { return bytesRead_; }
  std::string_view LastRead() const { return lastRead_; }

  // Called after every read with its arrival time and its size, once the
  // bytes are on the model screen; returning true ends the wait.
  using Observer = std::function<bool(Clock::time_point at, std::size_t bytes)>;
  // Reads until the observer says done (true) or `timeout` passes (false).
  bool ReadUntil(const Observer& observer, Clock::duration timeout);
  // The same for several sessions at once: the observer learns which of
  // them (its index) each read came from. False also when one of them ends.
  using EachObserver = std::function<bool(std::size_t which, Clock::time_point at, std::size_t bytes)>;
  static bool ReadUntilAll(const std::vector<PtySession*>& sessions, const EachObserver& observer,
                           Clock::duration timeout);
  // Reads until `done` holds on the screen; the arrival time of the read
  // that made it hold goes to `at`. False on timeout.
  bool WaitFor(const std::function<bool(const TerminalModel&)>& done, Clock::duration timeout,
               Clock::time_point* at = nullptr);
  // Keeps reading for `length`, so that the program is never blocked on a
  // full terminal.
  void Drain(Clock::duration length);

  // Types the bytes as keys.
  void Type(std::string_view keys);

  // CPU time the program has run so far, to the nanosecond (the first field
  // of /proc/PID/task/*/schedstat, summed over its threads); -1 when
  // unreadable. The 10 ms ticks of /proc/PID/stat are too coarse for a
  // program that sleeps nearly all the time.
  long long CpuNanoseconds() const;
  // Peak resident memory so far (VmHWM), in kB; -1 when unreadable.
  long PeakResidentKb() const;

  // Asks the program to end (SIGTERM), reads to the end of its output and
  // returns its wait status.
  int Stop();

 private:
  // Reads what is there, if anything; false when the terminal has closed.
  bool ReadAvailable(std::size_t* got);
  // The same after waiting up to `timeoutMs` for something to arrive.
  bool ReadOnce(int timeoutMs, std::size_t* got);

  Clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::size_t bytesRead_ = 0;
  std::string lastRead_;
  TerminalModel screen_;
};

}  // namespace kal::bench
