#include "console/pause_chain.h"

#include <gtest/gtest.h>

namespace kal {
namespace {

TEST(PauseChain, APauseChainsOnTheLastDeadlineWithinTheSlackAndStartsFreshOtherwise) {
  struct Step {
    double now, length;
    bool breakFirst;  // a key wait or a resume came between
    double deadline;
  };
  const Step steps[] = {
      {1000, 200, false, 1200},  // the first pause starts from now
      {1203, 200, false, 1400},  // drawing took 3 ms: chained, no drift
      {1420, 200, false, 1600},  // exactly at the slack: still chained
      {1620.5, 200, false, 1820.5},  // just past it: fresh
      {1500, 100, false, 1920.5},    // before the deadline (a deferred pause): chained
      {1921, 50, true, 1971},        // after a key wait: fresh
      {5000, 0, false, 5000},        // long after: fresh
  };
  PauseChain chain;
  EXPECT_FALSE(chain.Chained());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    if (step.breakFirst) chain.Break();
    EXPECT_DOUBLE_EQ(chain.Begin(step.now, step.length), step.deadline);
    EXPECT_DOUBLE_EQ(chain.Deadline(), step.deadline);
  }
}

TEST(PauseChain, OneHundredMenuPassesTakeExactlyTheirUnitsDespiteDrawingTime) {
  PauseChain chain;
  double now = 0, deadline = 0;
  for (int pass = 0; pass < 100; ++pass) {
    for (int pause = 0; pause < 3; ++pause) {
      deadline = chain.Begin(now, 200);
      now = deadline + 0.7;  // the wake-up and the drawing
    }
  }
  EXPECT_DOUBLE_EQ(deadline, 60000);
}

}  // namespace
}  // namespace kal
