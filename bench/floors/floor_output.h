// What the floors share: the terminal set as the program sets it, and
// their bytes written whole.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace floors {

// The bytes reach the terminal as they are, as the program's do under
// ncurses (no newline becomes a carriage return and a newline); the local
// modes in `localOff` are turned off, the keys read one at a time.
inline void SetModes(tcflag_t localOff) {
  termios mode{};
  if (tcgetattr(STDOUT_FILENO, &mode) != 0) return;
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~localOff;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(STDOUT_FILENO, TCSANOW, &mode);
}

inline void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);  // the terminal is gone
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace floors
