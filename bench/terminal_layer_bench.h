// The terminal layer under a flood: what a paste of 1 MiB costs in memory,
// and how soon Ctrl+C and SIGTERM end the program with the keys behind it.
#pragma once

#include <string>
#include <vector>

namespace kal::bench {

struct TerminalLayerFigure {
  std::string name;
  std::string measured;  // or "not measured: " and why
};

// Runs `program` under TERM=`term` on pseudo-terminals of its own.
std::vector<TerminalLayerFigure> MeasureTerminalLayer(const std::string& program, const std::string& term);

}  // namespace kal::bench
