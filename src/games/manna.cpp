// Manna from heaven: twenty-one pieces of manna fall one after another while
// the sun sinks one row per piece; the player catches them in a basket on
// row 21 moved with "<" and ">" (or "," and ".").
#include <string>

#include "games/game_entries.h"

namespace kal {

namespace {

constexpr float kBasketRow = 21;
constexpr float kPieces = 21;
constexpr float kSlowest = 1000;
constexpr float kLeftmostBasket = 2;
constexpr float kRightmostBasket = 70;

void DrawScenery(Program& program);
void StartPiece(Program& program);
void FallPiece(Program& program);
void MoveBasket(Program& program);
void Landing(Program& program);
ShellStep GameOver(Program& program);

// The first piece starts at row 0 but is shown on row 1, below the top line.
float ShownRow(const MannaVars& m) { return m.mannaRow == 0 ? 1 : m.mannaRow; }

}  // namespace

// Title, instructions and the speed question; then a game as on a replay.
ShellStep MannaGame(Program& program) {
  MannaVars& m = program.vars.manna;
  Console& console = program.console;
  PrintAt(program, 3, 29, "MANNA FROM HEAVEN", true);
  PrintAt(program, 7, 0,
          " TRY TO CATCH AS MUCH MANNA AS POSSIBLE BY MOVING YOUR BASKET LEFT (<) OR RIGHT "
          " (>). WHEN THE SUN SETS THE SABBATH WILL BEGIN AND THE GAME WILL END.",
          true);
  // The instructions wrap onto row 8, so the question follows on row 9.
  console.PrintText("INPUT GAME SPEED (1 IS HARD 1000 IS EASY)", true);
  m.speed = console.ReadNumber();
  // No tick may wait less than one unit or longer than the easiest speed.
  if (m.speed < 1) {
    m.speed = 1;
  } else if (m.speed > kSlowest) {
    m.speed = kSlowest;
  }
  return MannaReplay(program);
}

// A new game of 21 pieces at the speed the first entry asked for.
ShellStep MannaReplay(Program& program) {
  MannaVars& m = program.vars.manna;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  m.basketColumn = 40;
  m.caught = 0;
  m.piece = 0;
  m.sunShown = 0;
  DrawScenery(program);
  while (m.piece != kPieces) {
    StartPiece(program);
    FallPiece(program);
    Landing(program);
  }
  return GameOver(program);
}

namespace {

// The dash line one row below the last one, the ground and the sun one row
// lower, for the piece that has just landed (or piece 0 at the start).
void DrawScenery(Program& program) {
  MannaVars& m = program.vars.manna;
  // Each dash goes down with its own erase above it; while piece is 0 the
  // erase lands on row 0 too, so no dash line is left.
  for (int column = 1; column <= 76; ++column) {
    PrintAt(program, m.piece, static_cast<float>(column), "-", true);
    PrintAt(program, m.piece - 1, static_cast<float>(column), " ", true);
  }
  PrintAt(program, 22, 0, std::string(77, '-'), true);
  // Only the sun's top line needs erasing: its other lines are drawn over.
  PrintAt(program, m.piece + 1, 74, "   ", true);
  // The first sun stands one row higher, on the row the erase just cleared.
  float top = m.piece + 2;
  if (m.sunShown == 0) {
    top = m.piece + 1;
    m.sunShown = 1;
  }
  // Near the end the sun sinks below the ground one line at a time.
  if (m.piece == 20) return;
  PrintAt(program, top, 74, "\\|/", true);
  if (m.piece == 19) return;
  PrintAt(program, top + 1, 74, "-O-", true);
  if (m.piece == 18) return;
  PrintAt(program, top + 2, 74, "/|\\", true);
}

// Places the new piece on its start row, in one of the 22 - piece even
// columns from 10, so later pieces fall nearer the left.
void StartPiece(Program& program) {
  MannaVars& m = program.vars.manna;
  ShellState& s = program.vars.shell;
  m.mannaRow = m.piece;
  s.cursorRow = ShownRow(m);
  float r = program.random.Next();
  m.mannaColumn = static_cast<float>(DrawInRange(r, 22 - m.piece, 0) * 2 + 10);
  s.cursorColumn = m.mannaColumn;
}

// One tick per row until the piece reaches the basket's row. The "o" is
// printed before the tick's wait and erased after it, so the player sees the
// piece while the tick waits; the landing tick also waits with the "o" shown.
void FallPiece(Program& program) {
  MannaVars& m = program.vars.manna;
  ShellState& s = program.vars.shell;
  for (;;) {
    PositionCursor(program);
    program.console.PrintText("o", true);
    if (s.cursorRow == kBasketRow) {
      CountedPause(program, m.speed);
      return;
    }
    MoveBasket(program);
    // Two spaces each side wipe the basket's image before a move of two.
    PrintAt(program, kBasketRow, m.basketColumn - 2, "  U  ", true);
    CountedPause(program, m.speed);
    PrintAt(program, ShownRow(m), m.mannaColumn, " ", true);
    m.mannaRow = m.mannaRow + 1;
    s.cursorRow = m.mannaRow;
    s.cursorColumn = m.mannaColumn;
  }
}

// Takes at most one key a tick; keys typed faster wait for later ticks.
void MoveBasket(Program& program) {
  MannaVars& m = program.vars.manna;
  m.pressedKey = UpperCase(program.console.PollKey());
  if (m.pressedKey == "<" || m.pressedKey == ",") m.basketColumn = m.basketColumn - 2;
  if (m.pressedKey == ">" || m.pressedKey == ".") m.basketColumn = m.basketColumn + 2;
  if (m.basketColumn > kRightmostBasket) {
    m.basketColumn = kRightmostBasket;
  } else if (m.basketColumn < kLeftmostBasket) {
    m.basketColumn = kLeftmostBasket;
  }
}

// Only the basket's own column catches; the landed "o" stays until a later
// basket image covers it.
void Landing(Program& program) {
  MannaVars& m = program.vars.manna;
  const bool caughtIt = m.mannaColumn == m.basketColumn;
  PrintAt(program, 1, 33, caughtIt ? "YOU CAUGHT IT!" : "YOU MISSED IT!", true);
  if (caughtIt) {
    program.console.Bell();
    m.caught = m.caught + 1;
  }
  DrawScenery(program);
  m.piece = m.piece + 1;
}

// The sun has set: the count of pieces caught, then the play-again question.
ShellStep GameOver(Program& program) {
  MannaVars& m = program.vars.manna;
  Console& console = program.console;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  PrintAt(program, 8, 36, "GAME OVER", true);
  console.PrintText("", true);
  PrintAt(program, 10, 0, "          YOU CAUGHT", false);
  console.PrintNumber(m.caught, false);
  console.PrintText("PIECE", false);
  if (m.caught != 1) console.PrintText("S", false);
  console.PrintText(" OF MANNA OUT OF A POSSIBLE 21 PIECES", true);
  return ShellStep::PlayAgain;
}

}  // namespace

}  // namespace kal
