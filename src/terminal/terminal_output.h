// Standard output as the writer reaches it. The terminal is written
// through an open file of the program's own, non-blocking, so that a
// terminal that reads slowly (a slow serial line, ssh over a bad link)
// holds no write: while output waits for room, in poll, the keyboard is
// still read and a signal's wake-up still heard, and a Ctrl+C behind any
// backlog ends the program at once. (O_NONBLOCK on standard output itself
// would belong to the open file every process on the terminal shares.)
// Where no such file can be opened, standard output serves, blocking.
#pragma once

#include <functional>

#include "terminal/writer.h"

namespace kal::terminal {

class TerminalOutput final : public WriteIo {
 public:
  // `wakeUp`: the signals' wake-up pipe, or -1; `keyboard`: the terminal's
  // input.
  TerminalOutput(int wakeUp, int keyboard);
  ~TerminalOutput() override;
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Called whenever keys (`keys` true) or a signal come while output
  // waits; true once the keys have asked the program to end (Ctrl+C, a
  // hang-up).
  void OnWake(std::function<bool(bool keys)> woken) { woken_ = std::move(woken); }
  // Drops what the terminal has yet to show, as its own interrupt key
  // does: the player who has asked to end is not made to watch it.
  void DropUnshown() const;

  long Write(const char* bytes, std::size_t count) override;
  void WaitWritable() override;
  void Rest(double ms) override;
  bool EndAsked() override;

 private:
  // Waits in poll for the output's room (unless `ms` is given), the
  // keyboard or the wake-up.
  void WaitFor(bool room, int ms);

  int wakeUp_, keyboard_;
  int out_;  // the program's own open file of the terminal, or standard output
  bool own_ = false;
  std::function<bool(bool keys)> woken_;
  bool endByKeys_ = false;
};

}  // namespace kal::terminal
