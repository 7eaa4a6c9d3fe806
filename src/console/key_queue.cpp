/*
 * A ring buffer of keys; a push into the full ring only notes a bell owed, which TakeOverflowBell
 * hands over once.
 */
#include "console/key_queue.h"

#include <utility>

#include "console/console.h"
#include "console/hot.h"

namespace kal {

KAL_HOT bool KeyQueue::Push(Key key, double nowMs) {
  if (size_ == kCapacity) {
    if (nowMs - bellMs_ >= kBellUnits * kPauseUnitMs) {
      bellOwed_ = true;
      // Drops that owe no bell leave this time alone, so steady drops cannot postpone the next.
      bellMs_ = nowMs;
    }
    return false;
  }
  // With head_ 13 and size_ 4 the key wraps to slot 2.
  keys_[(head_ + size_) % kCapacity] = std::move(key);
  ++size_;
  return true;
}

KAL_HOT Key KeyQueue::Pop() {
  if (size_ == 0) return "";
  Key key = std::move(keys_[head_]);
  keys_[head_].clear();
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return key;
}

void KeyQueue::Clear() {
  while (size_ > 0) Pop();
  head_ = 0;
}

bool KeyQueue::TakeOverflowBell() { return std::exchange(bellOwed_, false); }

}  // namespace kal
