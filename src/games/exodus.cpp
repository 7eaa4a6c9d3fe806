// The Exodus game: the player leads the Israelites ("I") from Egypt in the
// bottom-left corner to the promised land ("P") in the top-right, past bands
// of Amorites that come up after every step. A step into a band, or a lost
// battle, drives them back to the start; the fifth time ends the game.
#include <string>
#include <string_view>

#include "console/nearest.h"
#include "games/game_entries.h"

namespace kal {

namespace {

constexpr std::string_view kInstructions =
    "  LEAD THE ISRAELITES (I) OUT OF EGYPT, PAST THE AMORITES (A) TO THE PROMISED     LAND (P). "
    "INPUT 1 (HARD) TO 50 (EASY).";
constexpr std::string_view kKeyPrompt =
    "INPUT N, S, E OR W AND X FOR BATTLE (OR 8, 2, 6 OR 4 AND 5 FOR BATTLE)";
constexpr std::string_view kDrivenBack =
    "THE AMORITES DROVE YOU BACK TO EGYPT. START OVER.                         ";
constexpr std::string_view kWon =
    "YOU MADE IT ALL THE WAY TO THE PROMISED LAND. CONGRADULATIONS!             ";
constexpr std::string_view kGameOver =
    "                                  GAME OVER                              ";

// The promised land, in the top-right corner of the field.
constexpr float kPromisedRow = 2;
constexpr float kPromisedColumn = 76;
constexpr float kMaxDrivenBack = 5;
// A poll that finds no key waits this long before the next one.
constexpr float kIdlePause = 40;
// How long the player is shown where the Amorites caught him, and why,
// before the march starts again or the game is over.
constexpr float kDrivenBackPause = 1500;

// Grid index of a position, which is always a whole number here.
int Cell(float position) { return Nearest(position); }

// How a march ends: the promised land, or the Amorites.
enum class MarchEnd { Won, DrivenBack };
// What one poll led to.
enum class PollResult { Continue, Won, DrivenBack };

void ReadDifficulty(Program& program);
void DrawWalls(Program& program);
void ShowAndPrompt(Program& program);
MarchEnd March(Program& program);
PollResult Step(Program& program);
PollResult Battle(Program& program);
void PlaceBand(Program& program);
void ClearCells(Program& program, float row, float column, int count);
void DriveBack(Program& program);
void Won(Program& program);
void GameOver(Program& program);
void ClearGrid(Program& program);

}  // namespace

ShellStep ExodusGame(Program& program) {
  PrintAt(program, 3, 30, "THE EXODUS GAME", true);
  PrintAt(program, 7, 0, kInstructions, true);
  ReadDifficulty(program);
  program.vars.exodus.timesDrivenBack = 0;
  // The replay entry makes every game 10 harder; the first game keeps the
  // number typed.
  float& difficulty = program.vars.shared.difficulty;
  difficulty = difficulty + 10;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  return ExodusReplay(program);
}

ShellStep ExodusReplay(Program& program) {
  ExodusVars& v = program.vars.exodus;
  float& difficulty = program.vars.shared.difficulty;
  difficulty = difficulty - 10;
  v.timesDrivenBack = 0;
  if (difficulty < 1) difficulty = 1;
  for (;;) {
    // Start of a march: the walls come back, the field keeps its bands and
    // its trail.
    DrawWalls(program);
    if (v.timesDrivenBack == kMaxDrivenBack) {
      GameOver(program);
      break;
    }
    v.israelitesRow = 18;
    v.israelitesColumn = 3;
    ShowAndPrompt(program);
    if (March(program) == MarchEnd::Won) {
      Won(program);
      break;
    }
    DriveBack(program);
  }
  ClearGrid(program);
  return ShellStep::PlayAgain;
}

namespace {

// Asks at row 15, column 0 until the difficulty lies in 1 to 50; a refused
// answer is blanked without a word.
void ReadDifficulty(Program& program) {
  float& difficulty = program.vars.shared.difficulty;
  for (;;) {
    difficulty = ReadNumberAt(program, 15, 0);
    if (difficulty >= 1 && difficulty <= 50) return;
    PrintAt(program, 15, 0, "             ", true);
  }
}

// The walls round the field, and the promised land in its corner.
void DrawWalls(Program& program) {
  for (int column = 1; column <= 78; ++column) {
    PrintAt(program, 1, column, "*", true);
    PrintAt(program, 19, column, "*", true);
  }
  for (int row = 1; row <= 19; ++row) {
    PrintAt(program, row, 1, "**", true);
    PrintAt(program, row, 77, "**", true);
  }
  PrintAt(program, kPromisedRow, kPromisedColumn, "P", true);
}

// The Israelites at their place, and the keys under the field.
void ShowAndPrompt(Program& program) {
  const ExodusVars& v = program.vars.exodus;
  PrintAt(program, v.israelitesRow, v.israelitesColumn, "I", true);
  PrintAt(program, 21, 0, kKeyPrompt, true);
}

// Polls one key at a time until the march ends. With no key waiting the
// poll pauses; the trail mark printed on the position then is covered by
// the "I" before the screen is shown again, so the "I" stands steady.
MarchEnd March(Program& program) {
  ExodusVars& v = program.vars.exodus;
  for (;;) {
    v.moveKey = UpperCase(program.console.PollKey());
    if (v.moveKey.empty()) {
      program.vars.shell.pauseLength = kIdlePause;
      Pause(program);
    }
    // The cell the Israelites leave keeps this mark.
    PrintAt(program, v.israelitesRow, v.israelitesColumn, "+", true);
    PollResult result = PollResult::Continue;
    if (v.moveKey == "N" || v.moveKey == "8") {
      v.israelitesRow = v.israelitesRow - 1;
      result = Step(program);
    } else if (v.moveKey == "S" || v.moveKey == "2") {
      v.israelitesRow = v.israelitesRow + 1;
      result = Step(program);
    } else if (v.moveKey == "E" || v.moveKey == "6") {
      v.israelitesColumn = v.israelitesColumn + 1;
      result = Step(program);
    } else if (v.moveKey == "W" || v.moveKey == "4") {
      v.israelitesColumn = v.israelitesColumn - 1;
      result = Step(program);
    } else if (v.moveKey == "X" || v.moveKey == "5") {
      result = Battle(program);
    } else {
      PrintAt(program, v.israelitesRow, v.israelitesColumn, "I", true);
    }
    if (result == PollResult::Won) return MarchEnd::Won;
    if (result == PollResult::DrivenBack) return MarchEnd::DrivenBack;
  }
}

// One step: the walls hold the Israelites in, the promised land wins even
// under a band, a band cell drives them back, and otherwise a new band may
// come up anywhere on the field.
PollResult Step(Program& program) {
  ExodusVars& v = program.vars.exodus;
  const float& difficulty = program.vars.shared.difficulty;
  if (v.israelitesRow == 19) {
    v.israelitesRow = 18;
  } else if (v.israelitesRow == 1) {
    v.israelitesRow = 2;
  }
  if (v.israelitesColumn == 2) {
    v.israelitesColumn = 3;
  } else if (v.israelitesColumn == 77) {
    v.israelitesColumn = 76;
  }
  if (v.israelitesRow == kPromisedRow && v.israelitesColumn == kPromisedColumn) return PollResult::Won;
  if (program.vars.grid[Cell(v.israelitesRow)][Cell(v.israelitesColumn)] != 0) return PollResult::DrivenBack;
  const float r1 = program.random.Next();
  const float r2 = program.random.Next();
  v.bandRow = DrawInRange(r1, 16, 2);
  // The easier the game, the wider the range, and the more draws fall past
  // the field and bring no band.
  v.bandColumn = DrawInRange(r2, 3 * difficulty + 80, 3);
  if (v.bandColumn <= 74) PlaceBand(program);
  // Drawn after the band, so the Israelites stay visible on a band cell.
  ShowAndPrompt(program);
  return PollResult::Continue;
}

// A battle: one roll of 1 to 5. A 1 loses like a step into the Amorites;
// the others clear cells next to the Israelites.
PollResult Battle(Program& program) {
  ExodusVars& v = program.vars.exodus;
  float& battleRoll = program.vars.shared.battleRoll;
  battleRoll = DrawInRange(program.random.Next(), 5, 1);
  if (battleRoll == 1) return PollResult::DrivenBack;
  v.bandRow = v.israelitesRow - 1;
  v.bandColumn = v.israelitesColumn - 1;
  if (battleRoll == 2) {
    ClearCells(program, v.bandRow, v.bandColumn, 3);
    ClearCells(program, v.israelitesRow - 1, v.israelitesColumn, 1);
  } else if (battleRoll == 3) {
    ClearCells(program, v.israelitesRow - 1, v.israelitesColumn, 1);
  } else if (battleRoll == 4) {
    ClearCells(program, v.israelitesRow, v.israelitesColumn, 3);
    ClearCells(program, v.israelitesRow - 1, v.israelitesColumn, 1);
  } else {
    ClearCells(program, v.israelitesRow, v.israelitesColumn, 3);
  }
  // The march goes on with the next poll; nothing is redrawn here.
  return PollResult::Continue;
}

// Two rows of "AAA" at (bandRow, bandColumn), on the screen and in the Grid.
void PlaceBand(Program& program) {
  const ExodusVars& v = program.vars.exodus;
  for (int offset = 0; offset < 2; ++offset) {
    const float row = v.bandRow + offset;
    PrintAt(program, row, v.bandColumn, "AAA", true);
    for (int across = 0; across < 3; ++across) {
      program.vars.grid[Cell(row)][Cell(v.bandColumn) + across] = 1;
    }
  }
}

// Frees `count` cells of one row from (row, column) rightwards and blanks
// them on the screen, walls included.
void ClearCells(Program& program, float row, float column, int count) {
  for (int across = 0; across < count; ++across) program.vars.grid[Cell(row)][Cell(column) + across] = 0;
  PrintAt(program, row, column, std::string(count, ' '), true);
}

// The Amorites take the cell the Israelites reached and the cells round it
// and above; no draw decides where. The message and the band stay in view
// for a while: the next march's key line covers the message, and after the
// fifth time the game ends.
void DriveBack(Program& program) {
  ExodusVars& v = program.vars.exodus;
  PrintAt(program, 21, 0, kDrivenBack, true);
  v.timesDrivenBack = v.timesDrivenBack + 1;
  v.bandRow = v.israelitesRow - 1;
  v.bandColumn = v.israelitesColumn - 1;
  PlaceBand(program);
  program.vars.shell.pauseLength = kDrivenBackPause;
  Pause(program);
}

void Won(Program& program) {
  PrintAt(program, 21, 0, kWon, true);
  program.console.Bell();
}

void GameOver(Program& program) {
  PrintAt(program, 21, 0, kGameOver, true);
  program.console.Bell();
}

// Leaves the Grid as the next game expects it: all cells the game can have
// written back to 0.
void ClearGrid(Program& program) {
  for (int column = 1; column <= 80; ++column) {
    for (int row = 1; row <= 20; ++row) program.vars.grid[row][column] = 0;
  }
}

}  // namespace

}  // namespace kal
