// The dispatch tables of the menu: every game's two entries.
#pragma once

#include "shell/shell.h"

namespace kal {

// The games by number 1 to 9.
const GameTable& AllGames();

}  // namespace kal
