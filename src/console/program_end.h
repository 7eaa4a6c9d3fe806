// How the program ends from deep inside a game: the console or the terminal
// layer throws this, and the program's entry catches it, restores the
// terminal and exits with the status.
#pragma once

namespace kal {

struct ProgramEnd {
  int status;
};

// Exit statuses of the program's ends.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatalError = 1;
inline constexpr int kExitNoTerminal = 2;
inline constexpr int kExitBreak = 130;  // Ctrl+C, as a shell reports SIGINT

}  // namespace kal
