// What tests need to know of the random source to predict a game's draws.
#pragma once

#include <cstdint>
#include <functional>

#include "console/random_source.h"

namespace kal::test {

// The state the menu's reseed with 99 leaves at program start, where the
// first game entered from the menu begins.
inline constexpr std::uint32_t kMenuState = 0x805800;

// The first state from which the draws that follow satisfy `wanted`.
std::uint32_t FindState(const std::function<bool(RandomSource&)>& wanted);

// How many draws lead from one state to another (-1 beyond 1000).
int DrawsBetween(std::uint32_t from, std::uint32_t to);

}  // namespace kal::test
