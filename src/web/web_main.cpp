// Kalventoriumsplendax in a web page: the program runs as on the terminal
// until it ends; the last screen stays, and Enter starts it again as a new
// start would, with a fresh program state and random source.
#include <memory>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "games/game_table.h"
#include "shell/shell.h"
#include "web/web_platform.h"

int main() {
  using namespace kal;
  WebPlatform& page = ThePage();
  for (;;) {
    page.Begin();
    int status = kExitNormal;
    {
      Console console(page);
      RandomSource random;
      auto program = std::make_unique<Program>(console, random);
      try {
        status = RunShell(*program, AllGames());
      } catch (const ProgramEnd& end) {
        status = end.status;
      }
      page.Show(console.screen());
    }
    page.End(status);
  }
}
