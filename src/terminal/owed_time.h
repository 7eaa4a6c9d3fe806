// The time the pauses are owed. A pause is only counted when the program
// makes it, and slept before the next thing the player can see or hear (a
// changed screen, a bell, the end), so a blink wakes once for each change
// and not once for each pause. Pure: times come in as milliseconds of a
// monotonic clock, and the sleeping is the caller's.
#pragma once

#include "console/pause_chain.h"

namespace kal::terminal {

class OwedTime {
 public:
  // Counts a pause of `lengthMs` that starts at `nowMs`, chained on the
  // pauses before it (see PauseChain).
  void Owe(double nowMs, double lengthMs) {
    chain_.Begin(nowMs, lengthMs);
    owed_ = true;
  }
  // Sleeps out the time owed: `wait(msLeft)` is called until the deadline
  // has passed at `now()`, or until `stop()` or a break (Break, called from
  // within `wait`) ends the time owed. False when a break cut it short:
  // what the program has printed since is not to be seen.
  template <typename Now, typename Stop, typename Wait>
  bool Serve(Now&& now, Stop&& stop, Wait&& wait) {
    const bool cutBefore = cutShort_;
    serving_ = true;  // stays so if the program ends from within `wait`
    while (owed_ && !stop()) {
      const double left = chain_.Deadline() - now();
      if (left <= 0) break;
      wait(left);
    }
    serving_ = false;
    owed_ = false;
    return cutShort_ == cutBefore;
  }
  // Ctrl+C: nothing is owed any more. When it comes while the time is
  // slept, the time is cut short.
  void Break() {
    if (!owed_) return;
    owed_ = false;
    chain_.Break();
    if (serving_) cutShort_ = true;
  }
  // A wait that forgives the time owed (for the player to enlarge the
  // window): nothing is owed, and the next pause starts fresh.
  void Forgive() {
    owed_ = false;
    chain_.Break();
  }
  // After a resume or a redraw the next pause starts fresh.
  void StartFresh() { chain_.Break(); }
  // After a key wait that ended at `nowMs`: the time owed to the pauses
  // before it is owed no more once their deadline has passed (a key that
  // was already waiting is taken at once, and what is still owed is slept
  // at the next change the player sees); when none is owed, the next pause
  // starts fresh from its own start, not chained to those before the wait.
  void AfterKeyWait(double nowMs) {
    if (owed_ && nowMs >= chain_.Deadline()) owed_ = false;
    if (!owed_) chain_.Break();
  }

  // True while the time is being slept, or when the program ended from
  // within it.
  bool Serving() const { return serving_; }
  // True once a break has cut the time short.
  bool CutShort() const { return cutShort_; }

 private:
  PauseChain chain_;
  bool owed_ = false;      // the time up to the chain's deadline is not yet slept
  bool serving_ = false;   // the owed time is being slept
  bool cutShort_ = false;  // a break ended the owed time early
};

}  // namespace kal::terminal
