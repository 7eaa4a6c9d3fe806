// Where a pause ends. A pause that starts soon after the last one's
// deadline continues the chain from that deadline, so the time spent drawing
// between the pauses of a blink or a race does not add up; one that starts
// later, or after a key wait, starts fresh from now. Pure: times come in as
// milliseconds of a monotonic clock, so every platform shares the rule.
#pragma once

namespace kal {

class PauseChain {
 public:
  // How late a pause may start after the last deadline and still chain.
  static constexpr double kSlackMs = 20;

  // The deadline of a pause of `lengthMs` that starts at `nowMs`; it becomes
  // the last deadline.
  double Begin(double nowMs, double lengthMs) {
    const bool chained = chained_ && nowMs - deadline_ <= kSlackMs;
    deadline_ = (chained ? deadline_ : nowMs) + lengthMs;
    chained_ = true;
    return deadline_;
  }
  // The next pause starts fresh (after a key wait, a resume, a resize).
  void Break() { chained_ = false; }
  // The last deadline, meaningful once a pause has begun.
  double Deadline() const { return deadline_; }
  bool Chained() const { return chained_; }

 private:
  double deadline_ = 0;
  bool chained_ = false;
};

}  // namespace kal
