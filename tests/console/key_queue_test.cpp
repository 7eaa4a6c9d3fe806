#include "console/key_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace kal {
namespace {

TEST(KeyQueue, KeysComeOutInTheOrderTypedWithExtendedKeysWhole) {
  KeyQueue queue;
  EXPECT_EQ(queue.Pop(), "");
  const Key keys[] = {"a", ExtendedKey(scan::kLeft), "1", ExtendedKey(scan::kUnknown), "\r"};
  for (const Key& key : keys) EXPECT_TRUE(queue.Push(key, 0));
  EXPECT_EQ(queue.Size(), 5u);
  for (const Key& key : keys) EXPECT_EQ(queue.Pop(), key);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Pop(), "");
}

TEST(KeyQueue, FifteenKeysFitAndTheRestOfAFloodIsDroppedWithOneBell) {
  KeyQueue queue;
  EXPECT_EQ(KeyQueue::kCapacity, 15u);
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(queue.Push(Key(1, static_cast<char>('a' + i)), 0));
  EXPECT_FALSE(queue.TakeOverflowBell());
  // A paste: many keys in the same moment, one bell for them all.
  EXPECT_FALSE(queue.Push("x", 0));
  EXPECT_FALSE(queue.Push(ExtendedKey(scan::kUp), 0));
  for (int i = 0; i < 1000; ++i) queue.Push("y", 0);
  EXPECT_TRUE(queue.TakeOverflowBell());
  EXPECT_FALSE(queue.TakeOverflowBell());
  EXPECT_EQ(queue.Size(), 15u);
  for (int i = 0; i < 15; ++i) ASSERT_EQ(queue.Pop(), Key(1, static_cast<char>('a' + i)));
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyQueue, EachKeyTurnedAwayRingsButNotWhileTheLastBellStillSounds) {
  KeyQueue queue;
  for (int i = 0; i < 15; ++i) queue.Push("k", 1000);
  // Keys tapped one by one into the full queue: each rings.
  for (double at : {1000.0, 1100.0, 1250.0}) {
    EXPECT_FALSE(queue.Push("t", at));
    EXPECT_TRUE(queue.TakeOverflowBell()) << at;
  }
  // A key held at the terminal's repeat of 30 a second for a second, and
  // taken one every 600 ms: as many bells as the PC's repeat of about 10
  // a second would ring, not 30.
  int bells = 0;
  for (int i = 1; i <= 30; ++i) {
    const double at = 1250 + i * 1000.0 / 30;
    if (i % 18 == 0) queue.Pop();
    queue.Push("h", at);
    bells += queue.TakeOverflowBell();
  }
  EXPECT_GE(bells, 8);
  EXPECT_LE(bells, 10);
  // A place opened by a take is filled by the next key, without a bell.
  queue.Pop();
  EXPECT_TRUE(queue.Push("z", 5000));
  EXPECT_FALSE(queue.TakeOverflowBell());
}

TEST(KeyQueue, ClearDropsEverythingWaitingAndTheQueueWrapsAround) {
  KeyQueue queue;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 12; ++i) queue.Push(std::to_string(i % 7), 0);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(queue.Pop(), std::to_string(i % 7));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Pop(), "");
  }
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(queue.Push(std::to_string(i), 0));
  for (int i = 0; i < 15; ++i) ASSERT_EQ(queue.Pop(), std::to_string(i));
  queue.Push("after", 0);
  EXPECT_EQ(queue.Pop(), "after");
}

}  // namespace
}  // namespace kal
