// Every variable of the program in one struct, so that the program-wide
// reset is one assignment and cannot forget a field. Numbers are single
// precision and start at 0, strings start empty.
#pragma once

#include <array>
#include <string>

#include "games/church_growth.h"
#include "games/daniel.h"
#include "games/exodus.h"
#include "games/manna.h"
#include "games/mansions.h"
#include "games/moses_rod.h"
#include "games/noahs_ark.h"
#include "games/quail.h"
#include "games/rapture.h"

namespace kal {

struct ShellState {
  float cursorRow = 0;     // 0-based row for the next PositionCursor
  float cursorColumn = 0;  // 0-based column for the next PositionCursor
  float clearPending = 0;  // 1: the next PositionCursor clears the screen
  float pauseLength = 0;   // units the next Pause waits
  float loopCounter = 0;   // Pause counts with it; many game loops too
  std::string menuKey;     // key polled at the menu, upper-cased
  float choiceNumber = 0;  // game number from menuKey; games' scratch number
  std::string answerKey;   // key polled at the play-again question
};

// Cells [0..26][0..80]; each game that uses it gives its own indexing.
// Every game leaves it all zero for the next one.
using Grid = std::array<std::array<float, 81>, 27>;

// Storage that two or three games share under their own names, so that one
// game meets the value another left behind.
struct SharedStorage {
  // Exodus's difficulty, Moses' rod's waterCell and Mansions' apostleMansion.
  float difficulty = 0;
  // Exodus's battleRoll and Daniel's seedBias.
  float battleRoll = 0;
};

struct ProgramState {
  ShellState shell;
  Grid grid{};
  SharedStorage shared;
  NoahsArkVars noahsArk;
  MannaVars manna;
  QuailVars quail;
  MosesRodVars mosesRod;
  ExodusVars exodus;
  DanielVars daniel;
  MansionsVars mansions;
  ChurchGrowthVars churchGrowth;
  RaptureVars rapture;
};

}  // namespace kal
