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

// A pause after a key wait starts from its own start, whether the time
// before the wait was slept out during it or is still owed past its end.
TEST(OwedTime, APauseAfterAKeyWaitStartsFreshRatherThanChained) {
  struct Case {
    const char* what;
    double waitEnds;         // the key wait ends here; the pause before it ended at 200
    double nextPauseEnds;    // the deadline of a 200 ms pause begun right after
  };
  const Case cases[] = {
      {"the key came after the deadline, within the slack", 210, 410},
      {"the key came long after the deadline", 5000, 5200},
      {"the key was waiting: the time before is still owed", 50, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock clock;
    OwedTime owed;
    owed.Owe(0, 200);
    owed.AfterKeyWait(c.waitEnds);
    clock.now = c.waitEnds;
    owed.Owe(c.waitEnds, 200);
    EXPECT_TRUE(clock.Serve(owed));
    EXPECT_DOUBLE_EQ(clock.now, c.nextPauseEnds);
  }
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
