// A whole program on the scripted platform: console, random source and
// variables, run through the shell until the script ends.
#pragma once

#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "shell/shell.h"
#include "support/scripted_platform.h"

namespace kal::test {

struct Harness {
  ScriptedPlatform platform;
  Console console{platform};
  RandomSource random;
  Program program{console, random};

  // How a run ended.
  enum class Ending { ScriptOver, Exited, ProgramEnded };
  struct Result {
    Ending ending;
    int status;
  };

  // Runs the shell with `games` from program start until the script ends.
  Result Run(const GameTable& games);
  // Runs any step of the flow (a game entry, say) until the script ends.
  template <typename F>
  Result RunStep(F&& step) {
    try {
      step();
      return {Ending::Exited, 0};
    } catch (const ScriptEnd&) {
      return {Ending::ScriptOver, 0};
    } catch (const ProgramEnd& end) {
      return {Ending::ProgramEnded, end.status};
    }
  }

  // Row r of the screen, 0-based as the games count, as 80 characters.
  std::string Row(int row) const { return console.screen().Row(row + 1); }
  // The same with trailing blanks removed, for readable expectations.
  std::string Text(int row) const;
};

}  // namespace kal::test
