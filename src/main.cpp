// Kalventoriumsplendax: nine small games on biblical themes for one player
// at the keyboard, on an 80 x 25 terminal.
#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "console/terminal_platform.h"
#include "games/game_table.h"
#include "shell/shell.h"

int main() {
  using namespace kal;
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
  terminal->Close(console.screen());
  return status;
}
