// The floor for a key's CPU: the least a program can do to echo a key in
// the line editor. It reads each key as it comes and writes its echo, a
// Backspace as the bytes the program writes for it, any other key as
// itself: one read and one write a key, and nothing else. The benchmark
// measures the program's CPU for its keys against this one's.
//
//   echo_floor ERASED   (the bytes to write for a Backspace)
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace {

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);  // the terminal is gone
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: echo_floor ERASED\n");
    return 2;
  }
  // Keys one at a time and unechoed, as the program has them; the echo
  // reaches the terminal as it is, as the program's does under ncurses.
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  const std::string_view erased = argv[1];
  for (;;) {
    char key = 0;
    const ssize_t n = read(STDIN_FILENO, &key, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    WriteAll(key == '\x7f' ? erased : std::string_view(&key, 1));
  }
}
