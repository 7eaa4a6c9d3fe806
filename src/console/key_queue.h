// The keys typed and not yet taken, oldest first, in the space of a PC's
// keyboard buffer: 15 keys. A held key or a paste fills it and never grows
// the program, and a player who types far ahead of a game waits no longer
// than 15 keys' worth for it to answer again; a paste longer than that
// loses its end.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "console/keys.h"

namespace kal {

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Adds a key, typed at `nowMs` on the platform's clock, at the back. A key
  // that finds the queue full is dropped and false returned; it owes the
  // bell, as the PC beeped for each key its full buffer turned away, unless
  // the bell of an earlier drop still sounds. So a key held into a full
  // queue beeps steadily, at about the PC's own repeat rate, rather than at
  // the terminal's, and each key tapped into it is heard.
  bool Push(Key key, double nowMs);
  // The oldest key, removed; "" when none waits.
  Key Pop();
  // Drops every waiting key, as the PC's break emptied its buffer.
  void Clear();
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  // True, once, when a dropped key has owed the bell since the last call.
  bool TakeOverflowBell();

 private:
  std::array<Key, kCapacity> keys_;
  std::size_t head_ = 0;  // index of the oldest key
  std::size_t size_ = 0;
  bool bellOwed_ = false;
  // When the last bell a drop owed began to sound.
  double bellMs_ = -std::numeric_limits<double>::infinity();
};

}  // namespace kal
