// Turns the bytes a terminal sends into the keys the games expect. It owns
// no terminal and no clock: each byte comes with the time it arrived, and
// the time between bytes alone tells a lone Escape from the start of a
// sequence or an Alt combination.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/keys.h"

namespace kal {

class KeyDecoder {
 public:
  // Longer than any terminal leaves between the bytes of one key press.
  static constexpr int kEscapeTimeoutMs = 50;
  // A sequence this long without its final byte is garbage: it becomes one
  // unknown key and the rest of it is swallowed.
  static constexpr std::size_t kMaxSequenceBytes = 32;

  // Feeds one byte that arrived at `nowMs` (monotonic milliseconds). Keys
  // completed by it are appended to `out`.
  void Feed(unsigned char byte, long long nowMs, std::vector<Key>& out);
  // Resolves pending bytes whose time is up at `nowMs` (a lone Escape older
  // than the timeout becomes the Escape key).
  void Expire(long long nowMs, std::vector<Key>& out);
  // The time at which Expire would resolve what is pending, or -1 when
  // nothing is pending.
  long long Deadline() const;

 private:
  enum class State {
    kIdle,     // between keys
    kEscape,   // ESC seen
    kCsi,      // ESC [ and its parameter bytes so far
    kSs3,      // ESC O, waiting for its one final byte
    kLinuxF,   // ESC [ [, the Linux console's function-key form
    kDiscard,  // past the length cap: swallowing the rest of a sequence
  };

  // Decodes `byte` as the first byte of a new key.
  void Start(unsigned char byte, std::vector<Key>& out);
  // Ends what is pending as if its time had run out.
  void Resolve(std::vector<Key>& out);
  void Finish(Key key, std::vector<Key>& out);

  State state_ = State::kIdle;
  std::string pending_;   // the bytes of the unfinished sequence, ESC first
  long long lastMs_ = 0;  // arrival of the last byte of `pending_`
};

}  // namespace kal
