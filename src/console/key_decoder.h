// Turns the bytes a terminal sends into the keys the games expect. It owns
// no terminal and no clock: each byte comes with the time it arrived, and
// the time between bytes alone tells a lone Escape from the start of a
// sequence or an Alt combination. Besides its fixed table it knows the
// key strings of the terminal's own description, once it is taught them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "console/keys.h"

namespace kal {

// A key string a terminal's description declares, and the key it is.
struct KeyString {
  std::string bytes;
  Key key;
};

class KeyDecoder {
 public:
  // Longer than any terminal leaves between the bytes of one key press.
  static constexpr int kEscapeTimeoutMs = 50;
  // A sequence this long without its final byte is garbage: it becomes one
  // unknown key and the rest of it is swallowed.
  static constexpr std::size_t kMaxSequenceBytes = 32;

  // Teaches the decoder the key strings of the terminal's description: a
  // sequence that comes whole as one of them is that key, whatever the
  // fixed table says of the same bytes; of two strings with the same bytes
  // the first wins. Only strings that begin with Escape and end as one
  // sequence on their last byte are taken, so that the timing of Escape,
  // Alt and a sequence cut short holds for them as for every other: the
  // ordinary keys (Backspace, Enter, Ctrl+C ...) stay what they are.
  // Returns how many strings were taken.
  std::size_t Learn(const std::vector<KeyString>& strings);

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
  // Ends the sequence at its final byte `byte`: the learned key of its
  // bytes when there is one, `fixed` otherwise.
  void FinishSequence(unsigned char byte, Key fixed, std::vector<Key>& out);

  State state_ = State::kIdle;
  std::string pending_;   // the bytes of the unfinished sequence, ESC first
  long long lastMs_ = 0;  // arrival of the last byte of `pending_`
  std::map<std::string, Key> learned_;  // whole sequences, ESC first
};

}  // namespace kal
