// Daniel and the lions: Daniel ("T") in a den of 20 by 10 cells ringed with
// pits ("O") keeps away from five lions ("@") that step toward him after
// every key, until they have fallen into pits or fought each other. A visit
// is a series of games of the den with a tally; declining another game ends
// the visit and returns to the title screen.
#include <string>

#include "console/nearest.h"
#include "games/game_entries.h"

namespace kal {

namespace {

constexpr float kEmpty = 0;
constexpr float kPit = 1;
constexpr float kLion = 2;
constexpr float kDaniel = 3;

// denOutcome: how a game of the den stands.
constexpr float kFellIntoPit = 1;
constexpr float kCaught = 2;
constexpr float kNoLionLeft = 3;
constexpr float kPlayOn = 4;

constexpr float kDenColumns = 20;
constexpr float kDenRows = 10;
constexpr float kLions = 5;
constexpr float kDanielPiece = 6;
constexpr float kPieces = 21;
// How long the den stands drawn again after a move, with its message.
constexpr float kLionsMovedPause = 400;

// What each cell code looks like on the den.
constexpr std::string_view kCellText[] = {"  ", "O ", "@ ", "T "};

// The legend beside den rows 1 to 10; rows 1, 5 and 10 have none.
constexpr std::string_view kLegend[] = {
    "",
    "",
    "            DANIEL    =T",
    "            LIONS     =@",
    "            PITS      =O",
    "",
    "            MOVES (1-9):",
    "            7 8 9",
    "            4 T 6     5  IS NO MOVE",
    "            1 2 3     0  GIVE UP",
    "",
};

// Daniel's step for each digit key, laid out as on the numeric keypad.
constexpr float kRowStep[] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
constexpr float kColumnStep[] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};

bool ResetDen(Program& program);
void PlacePieces(Program& program);
void PlayTurns(Program& program);
void DrawDen(Program& program);
void ReadMove(Program& program);
void StepDaniel(Program& program);
void MoveLions(Program& program);
void GiveUpMessage(Program& program);
void PitMessage(Program& program);
void CaughtMessage(Program& program);
void WonMessage(Program& program);
void ShowTally(Program& program);
ShellStep Farewell(Program& program);

int Index(float value) { return Nearest(value); }

// The den cell at (column, row); the Grid's first index is the den column.
float& DenCell(Program& program, float column, float row) {
  return program.vars.grid[Index(column)][Index(row)];
}

}  // namespace

// Title and instructions, then one game of the den after another for as
// long as the player answers "Y".
ShellStep DanielGame(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  program.random.Reseed(9);
  d.denOutcome = kPlayOn;
  d.danielWins = 0;
  // The title goes inside the star border, which the shell has just drawn.
  console.MoveCursor(3, 28);
  console.PrintText("DANIEL IN THE LION'S DEN", true);
  for (int i = 0; i < 3; ++i) console.PrintText("", true);
  console.PrintText(" DANIEL (T) IS IN A DEN WITH 5 LIONS (@). TELL DANIEL WHICH WAY TO MOVE TO", true);
  console.PrintText(" KEEP AWAY FROM THE LIONS AND TO LEAD THE LIONS TO FALL INTO THE PITS (O) OR", true);
  console.PrintText(" TO FIGHT EACH OTHER. DON'T LET DANIEL FALL INTO A PIT!", true);
  for (int i = 0; i < 2; ++i) console.PrintText("", true);
  console.PrintText("MOVES ARE:    7 8 9", true);
  console.PrintText("              4 T 6     5  IS NO MOVE", true);
  console.PrintText("              1 2 3     0  GIVE UP", true);
  console.PrintText("", true);
  while (ResetDen(program)) {
    PlacePieces(program);
    for (int i = 0; i < 2; ++i) console.PrintText("", true);
    PlayTurns(program);
    ShowTally(program);
  }
  return Farewell(program);
}

namespace {

// Starts a game of the den: a fresh den ringed with pits and the question
// for it. True for "Y"; false for "N", which ends the visit.
bool ResetDen(Program& program) {
  DanielVars& d = program.vars.daniel;
  ShellState& s = program.vars.shell;
  d.lionsLeft = kLions;
  d.danielMoves = 0;
  for (d.denRow = 1; d.denRow <= kDenRows; d.denRow = d.denRow + 1) {
    for (d.denColumn = 1; d.denColumn <= kDenColumns; d.denColumn = d.denColumn + 1) {
      float& cell = DenCell(program, d.denColumn, d.denRow);
      cell = kEmpty;
      if (d.denRow == 1 || d.denRow == kDenRows || d.denColumn == 1 || d.denColumn == kDenColumns) {
        cell = kPit;
      }
    }
  }
  // After a game the tally already ends in the question.
  if (d.denGames == 0) program.console.PrintText("READY TO BEGIN GAME?", true);
  d.denGames = d.denGames + 1;
  d.denOutcome = kPlayOn;
  for (;;) {
    s.answerKey = UpperCase(program.console.WaitKey());
    if (s.answerKey == "Y" || s.answerKey == "N") break;
  }
  if (s.answerKey == "N") return false;
  s.clearPending = 1;
  PositionCursor(program);
  return true;
}

// Lions, then Daniel, then the fifteen inner pits, each on an empty inner
// cell. Every attempt reseeds with the game's number plus what is left of
// seedBias, so a den depends only on where the random source stood at
// entry, never on the moves played before it.
void PlacePieces(Program& program) {
  DanielVars& d = program.vars.daniel;
  RandomSource& random = program.random;
  float& seedBias = program.vars.shared.battleRoll;
  for (d.pieceIndex = 1; d.pieceIndex <= kPieces; d.pieceIndex = d.pieceIndex + 1) {
    do {
      d.denRow = static_cast<float>(DrawInRange(random.NextWithArgument(1), 8, 2));
      // A battle roll left by Exodus shrinks toward 0 with every attempt.
      seedBias = static_cast<float>(DrawInRange(random.NextWithArgument(1), seedBias, 0));
      random.Reseed(seedBias + d.denGames);
      d.denColumn = static_cast<float>(DrawInRange(random.NextWithArgument(1), 18, 2));
    } while (DenCell(program, d.denColumn, d.denRow) != kEmpty);
    float& cell = DenCell(program, d.denColumn, d.denRow);
    cell = kPit;
    if (d.pieceIndex < kDanielPiece) cell = kLion;
    if (d.pieceIndex == kDanielPiece) cell = kDaniel;
    const int k = Index(d.pieceIndex);
    d.pieceRow[k] = d.denRow;
    d.pieceColumn[k] = d.denColumn;
  }
}

// Turn after turn until the game of the den has a result; a finished game
// is drawn once more before its result line.
void PlayTurns(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  for (;;) {
    DrawDen(program);
    // The last key's message is read beside the lions' new places, before
    // a result or the prompt covers it.
    if (d.danielMoves > 0) {
      program.vars.shell.pauseLength = kLionsMovedPause;
      Pause(program);
    }
    d.denRow = d.pieceRow[Index(kDanielPiece)];
    d.denColumn = d.pieceColumn[Index(kDanielPiece)];
    // Daniel's mark comes off before he moves; his step puts it back.
    DenCell(program, d.denColumn, d.denRow) = kEmpty;
    if (d.denOutcome == kFellIntoPit) return PitMessage(program);
    if (d.denOutcome == kCaught) return CaughtMessage(program);
    if (d.denOutcome == kNoLionLeft) return WonMessage(program);
    console.PrintText("TELL DANIEL WHICH WAY TO MOVE            ", true);
    ReadMove(program);
    d.danielMoves = d.danielMoves + 1;
    console.MoveCursor(21, 1);
    if (d.danielKey != "0" && d.danielKey != "5") {
      console.PrintText("DANIEL IS MOVING BUT SO ARE THE LIONS", true);
    }
    if (d.danielKey == "5") console.PrintText("DANIEL IS NOT MOVING BUT THE LIONS ARE      ", true);
    // Giving up leaves at once: Daniel does not step and the lions stay.
    if (d.moveDigit == 0) return GiveUpMessage(program);
    StepDaniel(program);
    MoveLions(program);
  }
}

// The den on screen rows 0 to 18, two screen rows per den row, with the
// legend beside it and the lion count under its right half. The blanks
// after each den row clear the row between and leave the cursor on row 20.
void DrawDen(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.MoveCursor(1, 1);
  for (d.denRow = 1; d.denRow <= kDenRows; d.denRow = d.denRow + 1) {
    for (d.denColumn = 1; d.denColumn <= kDenColumns; d.denColumn = d.denColumn + 1) {
      console.PrintText(kCellText[Index(DenCell(program, d.denColumn, d.denRow))], false);
    }
    if (d.denRow == kDenRows) {
      if (d.lionsLeft == 0) {
        console.PrintText(std::string(37, ' '), true);
      } else if (d.lionsLeft == 1) {
        console.PrintText("     THERE IS ONLY 1 LION LEFT       ", true);
      } else {
        console.PrintText("     THERE ARE", false);
        console.PrintNumber(d.lionsLeft, false);
        console.PrintText("LIONS AFTER DANIEL", true);
      }
    }
    console.PrintText(kLegend[Index(d.denRow)], false);
    console.PrintText(std::string(60, ' '), true);
  }
}

// Waits for a digit key; every other key is taken and ignored.
void ReadMove(Program& program) {
  DanielVars& d = program.vars.daniel;
  for (;;) {
    d.danielKey = UpperCase(program.console.WaitKey());
    d.moveDigit = static_cast<float>(CharCode(d.danielKey) - 48);
    if (d.moveDigit >= 0 && d.moveDigit <= 9) return;
  }
}

// Daniel steps by the keypad digit. A pit or a lion keeps its code, so he
// is not drawn there; the ring of pits stops him before he could leave the
// den.
void StepDaniel(Program& program) {
  DanielVars& d = program.vars.daniel;
  const int digit = Index(d.moveDigit);
  d.denRow = d.denRow + kRowStep[digit];
  d.denColumn = d.denColumn + kColumnStep[digit];
  float& cell = DenCell(program, d.denColumn, d.denRow);
  if (cell == kPit) {
    d.denOutcome = kFellIntoPit;
  } else if (cell == kLion) {
    d.denOutcome = kCaught;
  } else if (cell == kEmpty) {
    cell = kDaniel;
  }
  d.pieceRow[Index(kDanielPiece)] = d.denRow;
  d.pieceColumn[Index(kDanielPiece)] = d.denColumn;
}

// Each lion still standing on its cell steps toward Daniel on every axis on
// which they differ, one lion after another. A pit swallows it, a lion
// there leaves one of the two, and Daniel's cell is his capture; the win
// counts only while nothing else has decided the game.
void MoveLions(Program& program) {
  DanielVars& d = program.vars.daniel;
  for (d.pieceIndex = 1; d.pieceIndex <= kLions; d.pieceIndex = d.pieceIndex + 1) {
    const int k = Index(d.pieceIndex);
    float& row = d.pieceRow[k];
    float& column = d.pieceColumn[k];
    if (DenCell(program, column, row) != kLion) continue;
    DenCell(program, column, row) = kEmpty;
    if (row < d.denRow) row = row + 1;
    if (row > d.denRow) row = row - 1;
    if (column < d.denColumn) column = column + 1;
    if (column > d.denColumn) column = column - 1;
    float& cell = DenCell(program, column, row);
    if (cell == kDaniel) d.denOutcome = kCaught;
    if (cell != kEmpty) d.lionsLeft = d.lionsLeft - 1;
    if (cell == kEmpty || cell == kDaniel) cell = kLion;
    if (d.lionsLeft == 0 && d.denOutcome == kPlayOn) d.denOutcome = kNoLionLeft;
  }
}

void GiveUpMessage(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.PrintText("SORRY TO SEE YOU QUIT AFTER ONLY ", false);
  console.PrintNumber(d.danielMoves, false);
  console.PrintText("MOVE", false);
  if (d.danielMoves > 1) {
    console.PrintText("S", false);
    console.PrintText(". ", false);
  }
  console.PrintText("", true);
}

void PitMessage(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.PrintText("DANIEL FELL INTO A PIT AFTER ONLY ", false);
  console.PrintNumber(d.danielMoves, false);
  console.PrintText("MOVE", false);
  console.PrintText(d.danielMoves != 1 ? "S " : " ", true);
}

// Covers both Daniel stepping onto a lion and a lion stepping onto him.
void CaughtMessage(Program& program) {
  program.console.PrintText("YOU DID NOT KEEP THE LIONS FROM DANIEL SO GOD RAPTURED HIM ", true);
}

void WonMessage(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.PrintText("YOU HAVE BEEN ABLE TO KEEP THE LIONS AWAY FROM DANIEL ", false);
  console.PrintText("IN ONLY ", false);
  console.PrintNumber(d.danielMoves, false);
  console.PrintText(" MOVES.", true);
  d.danielWins = d.danielWins + 1;
}

// Games won and lost this visit on row 21, ending in the question for the
// next game; given-up games count as lost.
void ShowTally(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.PrintText("SO FAR YOU HAVE WON ", false);
  console.PrintNumber(d.danielWins, false);
  console.PrintText(" GAME", false);
  if (d.danielWins != 1) console.PrintText("S", false);
  console.PrintText(" AND YOU HAVE LOST ", false);
  console.PrintNumber(d.denGames - d.danielWins, false);
  console.PrintText(" WANT TO PLAY AGAIN?", false);
}

// The goodbye under the question, a long pause, and a clean program for the
// title screen. After a tally its last line scrolls the screen up one row.
ShellStep Farewell(Program& program) {
  DanielVars& d = program.vars.daniel;
  Console& console = program.console;
  console.PrintText("", true);
  console.PrintText("TRY AGAIN SOMETIME ", false);
  console.PrintText("THIS TIME YOU WON ", false);
  console.PrintNumber(d.danielWins, false);
  console.PrintText(" GAME", false);
  console.PrintText(d.danielWins != 1 ? "S " : " ", true);
  d.danielWins = d.danielWins + 1;
  console.PrintText("NEXT TIME YOU MAY WIN ", false);
  console.PrintNumber(d.danielWins, false);
  console.PrintText(", OR MORE!!!!!", true);
  program.vars.shell.pauseLength = 2500;
  Pause(program);
  ResetAll(program);
  return ShellStep::TitleScreen;
}

}  // namespace

}  // namespace kal
