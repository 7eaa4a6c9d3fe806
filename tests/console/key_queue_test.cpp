/*
 * Checks that a bounded key queue gives keys back in the order pushed, holds 256 of them and
 * refuses the rest without disturbing those waiting. Push tells whether the key was kept, Pop
 * gives an empty key when nothing waits, and TakeOverflowBell answers true once for each run of
 * refused keys. Each test builds its own queue.
 */
#include "console/key_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace kal {
namespace {

TEST(KeyQueue, KeysComeOutInTheOrderTypedWithExtendedKeysWhole) {
  KeyQueue queue;
  EXPECT_EQ(queue.Pop(), "");
  const Key keys[] = {"a", ExtendedKey(scan::kLeft), "1", ExtendedKey(scan::kUnknown), "\r"};
  for (const Key& key : keys) EXPECT_TRUE(queue.Push(key));
  EXPECT_EQ(queue.Size(), 5u);
  for (const Key& key : keys) EXPECT_EQ(queue.Pop(), key);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Pop(), "");
}

TEST(KeyQueue, AFullEntryWithItsEnterFitsAndTheRestOfAFloodIsDropped) {
  KeyQueue queue;
  // The longest entry the line editor takes, 255 characters, and its Enter fill the 256 places
  // exactly.
  for (int i = 0; i < 255; ++i) EXPECT_TRUE(queue.Push(Key(1, static_cast<char>('0' + i % 10))));
  EXPECT_TRUE(queue.Push("\r"));
  EXPECT_FALSE(queue.TakeOverflowBell());
  EXPECT_FALSE(queue.Push("x"));
  EXPECT_FALSE(queue.Push(ExtendedKey(scan::kUp)));
  EXPECT_EQ(queue.Size(), KeyQueue::kCapacity);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(queue.Pop(), Key(1, static_cast<char>('0' + i % 10)));
  EXPECT_EQ(queue.Pop(), "\r");
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyQueue, OneBellForEachRunOfDroppedKeys) {
  KeyQueue queue;
  for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) queue.Push("k");
  for (int i = 0; i < 1000; ++i) queue.Push("x");
  EXPECT_TRUE(queue.TakeOverflowBell());
  EXPECT_FALSE(queue.TakeOverflowBell());
  // Still the same run: nothing was kept or taken between.
  queue.Push("x");
  EXPECT_FALSE(queue.TakeOverflowBell());
  // A key taken opens a place; the next flood is a new run.
  queue.Pop();
  EXPECT_TRUE(queue.Push("y"));
  EXPECT_FALSE(queue.Push("z"));
  EXPECT_TRUE(queue.TakeOverflowBell());
}

TEST(KeyQueue, ClearDropsEverythingWaitingAndTheQueueWrapsAround) {
  KeyQueue queue;
  for (int round = 0; round < 3; ++round) {
    // Each round takes 150 of its 200 keys and leaves 50 for Clear. Three rounds push 600 keys,
    // more than the queue holds at once, so places must be used again without disturbing the
    // order.
    for (int i = 0; i < 200; ++i) queue.Push(std::to_string(i % 7));
    for (int i = 0; i < 150; ++i) ASSERT_EQ(queue.Pop(), std::to_string(i % 7));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Pop(), "");
  }
  queue.Push("after");
  EXPECT_EQ(queue.Pop(), "after");
}

}  // namespace
}  // namespace kal
