// The keys as the terminal sends them: read as they arrive, byte by byte
// through the key decoder, into the keyboard queue. Ctrl+C acts at once,
// dropping the keys typed before it, as the PC's break emptied its buffer;
// Ctrl+Z is no key but a request to suspend.
#pragma once

#include "console/key_decoder.h"
#include "console/key_queue.h"
#include "console/keys.h"

namespace kal::terminal {

class Keyboard {
 public:
  // What a read or an expiry brought besides keys.
  struct News {
    bool gone = false;          // the terminal has hung up: nobody is left to play
    bool broke = false;         // Ctrl+C has come
    bool suspend = false;       // Ctrl+Z has come
    bool overflowBell = false;  // keys found the queue full: ring
  };

  // Reads `fd`; `clock` gives the monotonic milliseconds each read is
  // stamped with.
  Keyboard(int fd, double (*clock)()) : fd_(fd), clock_(clock) {}

  // Teaches the decoder the key strings of the terminal's description.
  void Learn(const std::vector<KeyString>& strings) { decoder_.Learn(strings); }

  // Reads every byte there is by now, in a bounded number of reads: enough
  // to swallow a paste at once, never so many that a flood keeps the
  // program from its signals.
  News Read();
  // Resolves what its time is up for at `nowMs` (a lone Escape).
  News Expire(double nowMs);
  // How long after `nowMs` a pending byte resolves, or -1 when none waits.
  double ExpiresInMs(double nowMs) const;

  Key Take() { return queue_.Pop(); }
  bool Empty() const { return queue_.Empty(); }
  bool BreakArrived() const { return break_; }

 private:
  void Accept(std::vector<Key>& keys, double nowMs, News& news);

  int fd_;
  double (*clock_)();
  KeyDecoder decoder_;
  KeyQueue queue_;
  std::vector<Key> keys_;  // kept, so a key allocates nothing
  bool break_ = false;
};

}  // namespace kal::terminal
