// Kalventoriumsplendax: nine small games on biblical themes for one player
// at the keyboard, on an 80 x 25 terminal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "terminal/terminal_platform.h"
#include "games/game_table.h"
#include "shell/shell.h"

#ifndef KAL_VERSION
#error "KAL_VERSION must be defined by the build (the CMake project version)"
#endif

namespace {

// A command line the program does not understand; the same status as the
// other ways it refuses to start.
constexpr int kExitBadArgument = 2;

constexpr char kUsageLine[] = "Usage: kalventoriumsplendax [--help | --version]\n";
constexpr char kUsageRest[] =
    "Nine small games on biblical themes for one player, on an 80 x 25 terminal.\n"
    "Run it without arguments to play; see kalventoriumsplendax(6).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// What --help and --version print goes out whole or the program says it did
// not: a closed or full standard output is a failure (status 1), not a
// silent success.
int Printed(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  std::fprintf(stderr, "kalventoriumsplendax: cannot write to standard output: %s\n", std::strerror(error));
  return kal::kExitFatalError;
}

// The status to exit with when the command line asks for something other
// than a game (help, version, or a mistake); nothing when the game is to run.
// It is decided before the terminal is touched, so that a mistyped argument
// never leaves the terminal in game mode.
std::optional<int> HandleArguments(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") {
    std::fputs(kUsageLine, stdout);
    std::fputs(kUsageRest, stdout);
    return Printed(kal::kExitNormal);
  }
  if (argc == 2 && argument == "--version") {
    std::fputs("kalventoriumsplendax " KAL_VERSION "\n", stdout);
    return Printed(kal::kExitNormal);
  }
  const bool known = argument == "--help" || argument == "--version";
  const std::string_view wrong = known ? std::string_view(argv[2]) : argument;
  std::fprintf(stderr, "kalventoriumsplendax: unexpected argument '%.*s'\n", static_cast<int>(wrong.size()),
               wrong.data());
  std::fputs(kUsageLine, stderr);
  return kExitBadArgument;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kal;
  if (const std::optional<int> status = HandleArguments(argc, argv)) return *status;
  std::unique_ptr<TerminalPlatform> terminal;
  try {
    terminal = TerminalPlatform::Open();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  Console console(*terminal);
  RandomSource random;
  Program program(console, random);
  int status = kExitNormal;
  try {
    status = RunShell(program, AllGames());
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  return terminal->Close(console.screen(), status);
}
