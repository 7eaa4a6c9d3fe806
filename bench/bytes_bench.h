// The bytes the program writes for the changes a player sees most, each
// beside the floor for the same change (bytes_floor.h): the title screen,
// a blink of the menu's prompt, a Backspace in the line editor, a hit in
// Quail and the steps of Moses' rod.
#pragma once

#include <string>
#include <vector>

namespace kal::bench {

struct BytesFigure {
  std::string name;
  std::string measured;
  std::string limit;
  bool pass = false;
  std::string missing;  // why it could not be measured, or empty
};

// The program's bytes may be at most this many times their floor's.
constexpr double kBytesRatio = 1.25;

// Runs `program` under TERM=`term` on pseudo-terminals of its own.
std::vector<BytesFigure> MeasureBytes(const std::string& program, const std::string& term);

}  // namespace kal::bench
