#include "terminal/owed_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace kal::terminal {
namespace {

// Serves the owed time on a clock of the test's own: each wait moves the
// clock to its end (or by `step` when given), and `during` runs in the
// first wait.
struct Clock {
  double now = 0;
  std::vector<double> waits;
  bool Serve(OwedTime& owed, bool tooSmall = false, void (*during)(OwedTime&) = nullptr) {
    return owed.Serve([this] { return now; }, [tooSmall] { return tooSmall; },
                      [&](double left) {
                        waits.push_back(left);
                        if (during != nullptr && waits.size() == 1) during(owed);
                        now += left;
                      });
  }
};

TEST(OwedTime, APauseIsSleptAtTheNextChangeTheWholeChainAtOnce) {
  Clock clock;
  OwedTime owed;
  owed.Owe(0, 200);
  owed.Owe(3, 400);  // drawing took 3 ms: chained on the first deadline
  clock.now = 10;
  EXPECT_TRUE(clock.Serve(owed));
  EXPECT_EQ(clock.waits, (std::vector<double>{590}));
  EXPECT_TRUE(clock.Serve(owed));  // nothing owed any more
  EXPECT_EQ(clock.waits.size(), 1u);
}

// A key wait that ends before the deadline of the pauses before it (a key
// already waiting) leaves the rest of their time owed, slept at the next
// change the player sees; one that ends at or after it leaves nothing
// owed. Either way a pause after the wait starts from its own start,
// never chained on those before it, unless their time is still owed.
TEST(OwedTime, AKeyWaitLeavesOwedOnlyWhatIsLeftOfThePausesBeforeIt) {
  struct Case {
    const char* what;
    bool pauseBefore;       // a pause of 200 ms at 0 before the wait
    double waitEnds;        // when the key wait ends
    double sleptNext;       // slept at the next change, with no pause between
    double nextPauseEnds;   // the deadline of a 200 ms pause begun right after the wait instead
  };
  const Case cases[] = {
      {"the key was waiting: the time before is still owed", true, 50, 150, 400},
      {"the key came just before the deadline", true, 199.5, 0.5, 400},
      {"the key came at the deadline", true, 200, 0, 400},
      {"the key came after the deadline, within the slack", true, 210, 0, 410},
      {"the key came long after the deadline", true, 5000, 0, 5200},
      {"no pause before the wait", false, 50, 0, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool pauseAfter : {false, true}) {
      Clock clock;
      OwedTime owed;
      if (c.pauseBefore) owed.Owe(0, 200);
      owed.AfterKeyWait(c.waitEnds);
      clock.now = c.waitEnds;
      if (pauseAfter) owed.Owe(c.waitEnds, 200);
      EXPECT_TRUE(clock.Serve(owed));
      EXPECT_DOUBLE_EQ(clock.now - c.waitEnds, pauseAfter ? c.nextPauseEnds - c.waitEnds : c.sleptNext)
          << (pauseAfter ? "with a pause after the wait" : "with no pause after the wait");
      EXPECT_TRUE(clock.Serve(owed));  // and nothing is owed twice
      EXPECT_DOUBLE_EQ(clock.now - c.waitEnds, pauseAfter ? c.nextPauseEnds - c.waitEnds : c.sleptNext);
    }
  }
}

// After a resume or a redraw (StartFresh) the next pause starts from its
// own start, not from the deadline of the pauses before.
TEST(OwedTime, APauseAfterAResumeStartsFresh) {
  Clock clock;
  OwedTime owed;
  owed.Owe(0, 200);
  clock.now = 190;
  owed.StartFresh();
  owed.Owe(190, 100);  // chained, it would end at 300
  EXPECT_TRUE(clock.Serve(owed));
  EXPECT_DOUBLE_EQ(clock.now, 290);
}

TEST(OwedTime, ABreakWhileTheTimeIsSleptCutsItShort) {
  Clock clock;
  OwedTime owed;
  owed.Owe(0, 1000);
  EXPECT_FALSE(clock.Serve(owed, false, [](OwedTime& o) { o.Break(); }));
  EXPECT_TRUE(owed.CutShort());
  EXPECT_FALSE(owed.Serving());
  // A break between pauses only drops what is owed.
  OwedTime other;
  other.Owe(0, 1000);
  other.Break();
  Clock idle;
  EXPECT_TRUE(idle.Serve(other));
  EXPECT_TRUE(idle.waits.empty());
  EXPECT_FALSE(other.CutShort());
}

TEST(OwedTime, AWindowTooSmallForgivesTheTimeOwed) {
  Clock clock;
  OwedTime owed;
  owed.Owe(0, 1000);
  EXPECT_TRUE(clock.Serve(owed, true));
  EXPECT_TRUE(clock.waits.empty());
  owed.Owe(0, 1000);
  owed.Forgive();
  EXPECT_TRUE(clock.Serve(owed));
  EXPECT_TRUE(clock.waits.empty());
  owed.Owe(5, 100);  // fresh, not chained on the forgiven deadline
  clock.now = 5;
  EXPECT_TRUE(clock.Serve(owed));
  EXPECT_EQ(clock.waits, (std::vector<double>{100}));
}

}  // namespace
}  // namespace kal::terminal
