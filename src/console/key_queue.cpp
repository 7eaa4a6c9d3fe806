/*
 * Keeps waiting keys in a ring, so adding or taking one shifts no others.
 */
#include "console/key_queue.h"

#include <utility>

namespace kal {

bool KeyQueue::Push(Key key) {
  if (size_ == kCapacity) {
    if (!dropping_) bellOwed_ = true;
    dropping_ = true;
    return false;
  }
  // The back wraps round: head_ 250 with 10 keys waiting gives slot 4.
  keys_[(head_ + size_) % kCapacity] = std::move(key);
  ++size_;
  dropping_ = false;
  return true;
}

Key KeyQueue::Pop() {
  if (size_ == 0) return "";
  Key key = std::move(keys_[head_]);
  // A moved-from string holds an unspecified value, so the slot is emptied explicitly.
  keys_[head_].clear();
  head_ = (head_ + 1) % kCapacity;
  --size_;
  dropping_ = false;
  return key;
}

void KeyQueue::Clear() {
  while (size_ > 0) Pop();
  head_ = 0;
}

bool KeyQueue::TakeOverflowBell() { return std::exchange(bellOwed_, false); }

}  // namespace kal
