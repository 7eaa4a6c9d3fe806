#include "terminal/writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kal::terminal {
namespace {

// A terminal that follows a script: each write takes at most the next
// step's count of bytes, or fails with its error.
class ScriptedTerminal final : public WriteIo {
 public:
  struct Step {
    long takes;  // bytes taken, or -1
    int error;   // errno when -1
    bool endAskedAfter = false;  // a signal asks to end during this step
  };
  explicit ScriptedTerminal(std::vector<Step> steps) : steps_(std::move(steps)) {}

  long Write(const char* bytes, std::size_t count) override {
    ++writes;
    if (next_ == steps_.size()) {  // past the script, the terminal takes all
      received.append(bytes, count);
      return static_cast<long>(count);
    }
    const Step& step = steps_[next_++];
    if (step.endAskedAfter) endAsked_ = true;
    if (step.takes < 0) {
      errno = step.error;
      return -1;
    }
    const auto taken = std::min<std::size_t>(count, static_cast<std::size_t>(step.takes));
    received.append(bytes, taken);
    return static_cast<long>(taken);
  }
  void WaitWritable() override { ++waits; }
  void Rest(double ms) override { rests.push_back(ms); }
  bool EndAsked() override { return endAsked_; }

  std::string received;
  int writes = 0;
  int waits = 0;
  std::vector<double> rests;

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool endAsked_ = false;
};

const std::string kShow = "\x1b[3;5HHELLO WORLD\x1b[K\x1b[25;1H";

TEST(WriteAll, WhatTheTerminalTakesInPartsGoesOutWholeAndInOrder) {
  ScriptedTerminal terminal({{1, 0}, {3, 0}, {5, 0}, {2, 0}});
  EXPECT_EQ(WriteAll(kShow, terminal), WriteResult::kWritten);
  EXPECT_EQ(terminal.received, kShow);
  EXPECT_EQ(terminal.writes, 5);
}

TEST(WriteAll, AnInterruptedWriteIsTriedAgainUnlessTheEndIsAsked) {
  ScriptedTerminal interrupted({{4, 0}, {-1, EINTR}, {-1, EINTR}});
  EXPECT_EQ(WriteAll(kShow, interrupted), WriteResult::kWritten);
  EXPECT_EQ(interrupted.received, kShow);
  EXPECT_EQ(interrupted.waits, 0);

  ScriptedTerminal ending({{4, 0}, {-1, EINTR, true}});
  EXPECT_EQ(WriteAll(kShow, ending), WriteResult::kEndAsked);
  EXPECT_EQ(ending.received, kShow.substr(0, 4));
}

// A terminal left non-blocking answers a full buffer with EAGAIN: the
// writer waits for it to take bytes again, once for each refusal, and goes
// on where it was; it never takes that for a hang-up.
TEST(WriteAll, AFullNonBlockingTerminalIsWaitedForNeverTakenForAHangUp) {
  ScriptedTerminal full({{6, 0}, {-1, EAGAIN}, {-1, EAGAIN}, {2, 0}, {-1, EWOULDBLOCK}});
  EXPECT_EQ(WriteAll(kShow, full), WriteResult::kWritten);
  EXPECT_EQ(full.received, kShow);
  EXPECT_EQ(full.waits, 3);
  EXPECT_EQ(full.writes, 6);

  ScriptedTerminal ending({{6, 0}, {-1, EAGAIN, true}});
  EXPECT_EQ(WriteAll(kShow, ending), WriteResult::kEndAsked);
  EXPECT_EQ(ending.waits, 0);
}

TEST(WriteAll, AnErrorIsATerminalGone) {
  for (const ScriptedTerminal::Step& step : {ScriptedTerminal::Step{-1, EIO}, ScriptedTerminal::Step{-1, EBADF}}) {
    SCOPED_TRACE(testing::Message() << step.error);
    ScriptedTerminal gone({{3, 0}, step});
    EXPECT_EQ(WriteAll(kShow, gone), WriteResult::kGone);
    EXPECT_EQ(gone.received, kShow.substr(0, 3));
  }
}

// A write that takes nothing and says nothing is no hang-up: it is tried
// again at once, then after rests that double up to the longest, and
// never in a loop that does not sleep; what the terminal takes after it
// goes on where the show was. A run of them begins again from no rest.
TEST(WriteAll, AWriteThatTakesNothingIsTriedAgainAfterGrowingRests) {
  std::vector<ScriptedTerminal::Step> steps = {{3, 0}};
  for (int i = 0; i < 10; ++i) steps.push_back({0, 0});
  steps.push_back({2, 0});
  steps.push_back({0, 0});
  steps.push_back({0, 0});
  ScriptedTerminal slow(steps);
  EXPECT_EQ(WriteAll(kShow, slow), WriteResult::kWritten);
  EXPECT_EQ(slow.received, kShow);
  EXPECT_EQ(slow.rests, (std::vector<double>{1, 2, 4, 8, 16, 32, 64, 100, 100, 1}));
  EXPECT_EQ(slow.waits, 0);

  ScriptedTerminal ending({{3, 0}, {0, 0}, {0, 0}, {0, 0, true}});
  EXPECT_EQ(WriteAll(kShow, ending), WriteResult::kEndAsked);
  EXPECT_EQ(ending.received, kShow.substr(0, 3));
}

TEST(WriteAll, NothingToWriteWritesNothing) {
  ScriptedTerminal terminal({});
  EXPECT_EQ(WriteAll("", terminal), WriteResult::kWritten);
  EXPECT_EQ(terminal.writes, 0);
}

}  // namespace
}  // namespace kal::terminal
