// The floor for a key's CPU: the least a program can do to echo a key in
// the line editor. It reads each key as it comes and writes its echo, a
// Backspace as the bytes the program writes for it, any other key as
// itself: one read and one write a key, and nothing else. The benchmark
// measures the program's CPU for its keys against this one's.
//
//   echo_floor ERASED   (the bytes to write for a Backspace)
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "floor_output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: echo_floor ERASED\n");
    return 2;
  }
  // Keys as they come and unechoed, as the program has them.
  floors::SetModes(ICANON | ECHO);
  const std::string_view erased = argv[1];
  for (;;) {
    char key = 0;
    const ssize_t n = read(STDIN_FILENO, &key, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    floors::WriteAll(key == '\x7f' ? erased : std::string_view(&key, 1));
  }
}
