// Standard output as the writer reaches it: a full terminal is waited for
// in poll, which a signal's wake-up also ends.
#pragma once

#include "terminal/writer.h"

namespace kal::terminal {

class TerminalOutput final : public WriteIo {
 public:
  // `wakeUp`: the signals' wake-up pipe, or -1.
  explicit TerminalOutput(int wakeUp) : wakeUp_(wakeUp) {}
  long Write(const char* bytes, std::size_t count) override;
  void WaitWritable() override;
  bool EndAsked() override;

 private:
  int wakeUp_;
};

}  // namespace kal::terminal
