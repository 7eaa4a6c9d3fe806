// The entries of the nine games. A game runs from its entry to its end and
// returns the shell state that follows.
#pragma once

#include "shell/shell.h"

namespace kal {

// Noah's ark and Daniel replay from their first entry.
ShellStep NoahsArkGame(Program& program);
ShellStep MannaGame(Program& program);
ShellStep MannaReplay(Program& program);
ShellStep QuailGame(Program& program);
ShellStep QuailReplay(Program& program);
ShellStep MosesRodGame(Program& program);
ShellStep MosesRodReplay(Program& program);
ShellStep ExodusGame(Program& program);
ShellStep ExodusReplay(Program& program);
ShellStep DanielGame(Program& program);
ShellStep MansionsGame(Program& program);
ShellStep MansionsReplay(Program& program);
ShellStep ChurchGrowthGame(Program& program);
ShellStep ChurchGrowthReplay(Program& program);
ShellStep RaptureGame(Program& program);
ShellStep RaptureReplay(Program& program);

}  // namespace kal
