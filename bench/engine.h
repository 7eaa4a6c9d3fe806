// The virtual-clock engine's speed: whole games of each kind played by a
// scripted player on the scripted platform, as fast as the machine runs.
#pragma once

#include <string>
#include <vector>

namespace kal::bench {

struct EngineFigure {
  int game = 0;  // menu number, 1 to 9
  std::string name;
  long games = 0;       // whole games finished
  long keys = 0;        // keys the player typed
  double seconds = 0;   // wall time they took
  std::string failure;  // empty, or why the player got stuck
};

// Plays games of each of the nine kinds for about `secondsPerGame` each.
std::vector<EngineFigure> MeasureEngine(double secondsPerGame);

}  // namespace kal::bench
