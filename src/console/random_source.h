// The program's one source of chance: a 24-bit linear congruential
// generator. The same state and the same draws give the same game, so the
// order of draws is part of every game.
#pragma once

#include <cstdint>

namespace kal {

class RandomSource {
 public:
  static constexpr std::uint32_t kInitialState = 0x050000;

  // Advances once and returns state / 2^24, in [0, 1).
  float Next();
  // x > 0: Next; x = 0: the current value again; x < 0: state from x's bits, then Next.
  float NextWithArgument(float x);
  // Replaces the middle and high bytes of the state from the double's words.
  void Reseed(double d);

  std::uint32_t State() const { return state_; }
  void SetState(std::uint32_t state) { state_ = state & kMask; }

 private:
  static constexpr std::uint32_t kMask = 0xFFFFFF;
  float Value() const { return static_cast<float>(state_) / 16777216.0f; }
  std::uint32_t state_ = kInitialState;
};

// The integer part of r x n, plus offset, with r x n formed at full precision.
int DrawInRange(float r, double n, int offset);

}  // namespace kal
