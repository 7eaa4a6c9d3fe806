// The program under measurement on a pseudo-terminal of 80 x 25 that the
// benchmark owns: it types keys, reads every byte the program writes into a
// model of the screen, and reads the program's CPU time and memory from
// /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "terminal_model.h"

namespace kal::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds between two moments, as a fraction.
double Milliseconds(Clock::duration d);

class PtySession {
 public:
  // Starts `program` with TERM=`term` on a new pseudo-terminal of 80 x 25.
  // Throws std::runtime_error when the terminal cannot be made.
  PtySession(const std::string& program, const std::string& term);
  // Ends the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // When the program was started (just before the fork).
  Clock::time_point Started() const { return started_; }
  pid_t Pid() const { return pid_; }
  const TerminalModel& Screen() const { return screen_; }
  // Bytes the program has written so far.
  std::size_t BytesRead() const { return bytesRead_; }

  // Called after every read with its arrival time and its size, once the
  // bytes are on the model screen; returning true ends the wait.
  using Observer = std::function<bool(Clock::time_point at, std::size_t bytes)>;
  // Reads until the observer says done (true) or `timeout` passes (false).
  bool ReadUntil(const Observer& observer, Clock::duration timeout);
  // Reads until `done` holds on the screen; the arrival time of the read
  // that made it hold goes to `at`. False on timeout.
  bool WaitFor(const std::function<bool(const TerminalModel&)>& done, Clock::duration timeout,
               Clock::time_point* at = nullptr);
  // Keeps reading for `length`, so that the program is never blocked on a
  // full terminal.
  void Drain(Clock::duration length);

  // Types the bytes as keys.
  void Type(std::string_view keys);

  // User plus system CPU time of the program, in clock ticks, and the ticks
  // per second (fields 14 and 15 of /proc/PID/stat).
  long CpuTicks() const;
  static long TicksPerSecond();
  // Peak resident memory so far (VmHWM), in kB; -1 when unreadable.
  long PeakResidentKb() const;

  // Asks the program to end (SIGTERM), reads to the end of its output and
  // returns its wait status.
  int Stop();

 private:
  bool ReadOnce(int timeoutMs, std::size_t* got);

  Clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::size_t bytesRead_ = 0;
  TerminalModel screen_;
};

}  // namespace kal::bench
