// The keys typed and not yet taken, oldest first, in a fixed space: a paste
// or a held key can fill it but never grow the program. A PC's keyboard
// buffer held 15 keys; this one holds the longest entry the line editor
// takes (255 characters) with its Enter, so a pasted entry is never cut.
#pragma once

#include <array>
#include <cstddef>

#include "console/keys.h"

namespace kal {

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 256;

  // Adds a key at the back. A key that finds the queue full is dropped and
  // false returned.
  bool Push(Key key);
  // The oldest key, removed; "" when none waits.
  Key Pop();
  // Drops every waiting key, as the PC's break emptied its buffer.
  void Clear();
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  // True once for each run of dropped keys (keys dropped one after another,
  // with no key kept or taken between): the bell rings once for a flood,
  // not once a key.
  bool TakeOverflowBell();

 private:
  std::array<Key, kCapacity> keys_;
  std::size_t head_ = 0;  // index of the oldest key
  std::size_t size_ = 0;
  bool dropping_ = false;  // the last key pushed was dropped
  bool bellOwed_ = false;  // a run of drops began and its bell is not rung yet
};

}  // namespace kal
