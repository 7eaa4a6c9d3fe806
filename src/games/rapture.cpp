// The rapture game: name the place of a person standing on a cluttered
// field by row letter and column number, until the rapture ends the game.
#include "games/rapture.h"

#include <cmath>
#include <string>
#include <string_view>

#include "games/game_entries.h"

namespace kal {

namespace {

// The first half of the prompt stays on row 21; the second does not fit
// behind the letter and so starts row 22, its "ENTER" under the first one.
constexpr std::string_view kRowPrompt = " GUESS THE LOCATION OF 'P':          ENTER VERTICAL  (A TO S) ";
constexpr std::string_view kColumnPrompt =
    "                                     ENTER HORIZONTAL (01 TO 75) ";
constexpr std::string_view kHitMessage =
    "YOU LOCATED THE PERSON AND WITNESSED TO HIM. PRAISE THE LORD!!            ";
constexpr std::string_view kRaptureMessage =
    "CHRISTIANS HAVE BEEN RAPTURED! WHILE YOU WERE STILL ON EARTH YOU LOCATED ";

// The cell code that makes two places equal exactly when they are the same.
float CellCode(float row, float column) { return row * 75 + column; }

// A hit needs the same row and the same whole column. On the lower rows a
// code is too large for single precision to keep a tiny fraction of the
// column (N1.00005 would code as N1), so a fractional column is ruled out
// by itself.
bool GuessHits(const Program& program) {
  const RaptureVars& v = program.vars.rapture;
  return program.vars.shell.choiceNumber == v.personCell && v.guessColumn == std::floor(v.guessColumn);
}

void DrawScenery(Program& program);
void DrawFrame(Program& program);
ShellStep PlayField(Program& program);

}  // namespace

ShellStep RaptureGame(Program& program) {
  Console& console = program.console;
  PrintAt(program, 3, 30, "THE RAPTURE GAME", true);
  PrintAt(program, 7, 1, "WITNESS TO PEOPLE (P) ABOUT JESUS BY MEETING THEM WHERE THEY ARE (GUESS THEIR",
          true);
  console.PrintText("", true);
  console.PrintText(" LOCATION ON THE SCREEN) BY ENTERING HORIZONTAL AND VERTICAL POSITIONS. WHEN", true);
  console.PrintText("", true);
  console.PrintText(" THE RAPTURE COMES ALL WITNESSING WILL END AND THE GAME WILL BE OVER.", true);
  console.PrintText("", true);
  console.PrintText("                   ENTER 'Y' WHEN READY TO BEGIN", true);
  std::string& answerKey = program.vars.shell.answerKey;
  for (;;) {
    answerKey = UpperCase(console.WaitKey());
    if (answerKey == "Y") break;
  }
  return RaptureReplay(program);
}

ShellStep RaptureReplay(Program& program) {
  RaptureVars& v = program.vars.rapture;
  v.opportunities = 0;
  v.witnessed = 0;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  DrawScenery(program);
  DrawFrame(program);
  PrintAt(program, 22, 0, " ", true);
  return PlayField(program);
}

namespace {

void DrawBars(Program& program, float top, float column) {
  float& firstRow = program.vars.shell.loopCounter;
  firstRow = top;
  for (float row = firstRow; row <= firstRow + 5; row = row + 1) PrintAt(program, row, column, "|", true);
}

// The clutter the person hides in: 75 random line shapes, which may overlap;
// the longest reach column 77, just outside the frame.
void DrawScenery(Program& program) {
  RaptureVars& v = program.vars.rapture;
  RandomSource& random = program.random;
  for (int shape = 1; shape <= 75; ++shape) {
    v.shapeKind = static_cast<float>(DrawInRange(random.Next(), 5, 0));
    const float column = static_cast<float>(DrawInRange(random.Next(), 70, 0));
    const float top = static_cast<float>(DrawInRange(random.Next(), 15, 0));
    switch (static_cast<int>(v.shapeKind)) {
      case 0: PrintAt(program, top, column, "---------", true); break;
      case 1:
        PrintAt(program, top, column, "-----", true);
        DrawBars(program, top, column + 5);
        break;
      case 2:
        PrintAt(program, top, column, "-----", true);
        DrawBars(program, top, column);
        break;
      case 3: DrawBars(program, top, column); break;
      default: PrintAt(program, top + 5, column, "---------", true); break;
    }
  }
}

// Drawn over the scenery, so the clutter never hides the field's edges.
void DrawFrame(Program& program) {
  for (int column = 0; column <= 76; ++column) {
    PrintAt(program, 20, column, "-", true);
    PrintAt(program, 0, column, "-", true);
  }
  for (int row = 1; row <= 19; ++row) {
    PrintAt(program, row, 0, "|", true);
    PrintAt(program, row, 76, "|", true);
  }
}

// Puts the next person on the field. The first person of a game stands
// before any guess was counted and erases nothing; a person who moves after
// two misses takes the old "P" away, but a person located keeps the "Y".
void PlacePerson(Program& program) {
  RaptureVars& v = program.vars.rapture;
  v.missesOnPerson = 0;
  v.newPersonColumn = static_cast<float>(DrawInRange(program.random.Next(), 74, 1));
  v.newPersonRow = static_cast<float>(DrawInRange(program.random.Next(), 18, 1));
  PrintAt(program, v.newPersonRow, v.newPersonColumn, "P", true);
  const bool firstPerson = v.opportunities == 0;
  const bool samePlace = v.newPersonRow == v.personRow && v.newPersonColumn == v.personColumn;
  if (!firstPerson && !GuessHits(program) && !samePlace) {
    PrintAt(program, v.personRow, v.personColumn, " ", true);
  }
  v.personRow = v.newPersonRow;
  v.personColumn = v.newPersonColumn;
  v.personCell = CellCode(v.personRow, v.personColumn);
}

// Asks for a row letter and a column number until the column lies on the
// field, counts the opportunity and marks the place: "Y" for a hit, "T" for
// a miss.
void TakeGuess(Program& program) {
  RaptureVars& v = program.vars.rapture;
  Console& console = program.console;
  float& guessCell = program.vars.shell.choiceNumber;
  for (;;) {
    PrintAt(program, 21, 0, kRowPrompt, false);
    // Keys other than the letters A to S are dropped without a trace.
    for (;;) {
      v.guessKey = UpperCase(console.WaitKey());
      v.guessRow = static_cast<float>(CharCode(v.guessKey) - 64);
      if (v.guessRow >= 1 && v.guessRow <= 19) break;
    }
    console.PrintText(v.guessKey, false);
    console.PrintText(kColumnPrompt, false);
    v.guessColumn = console.ReadNumber();
    // A column off the field counts nothing and asks for the letter again.
    if (v.guessColumn >= 1 && v.guessColumn <= 75) break;
  }
  v.opportunities = v.opportunities + 1;
  guessCell = CellCode(v.guessRow, v.guessColumn);
  const bool hit = GuessHits(program);
  if (hit) console.Bell();
  PrintAt(program, v.guessRow, v.guessColumn, hit ? "Y" : "T", true);
}

void Hit(Program& program) {
  PrintAt(program, 21, 0, kHitMessage, true);
  program.console.PrintText(std::string(75, ' '), true);
  program.vars.rapture.witnessed = program.vars.rapture.witnessed + 1;
  program.console.Bell();
  program.vars.shell.pauseLength = 2500;
  Pause(program);
}

// True when this miss brings the rapture. The chance draw is made after
// every miss, also before the tenth opportunity where it cannot count.
bool MissBringsRapture(Program& program) {
  RaptureVars& v = program.vars.rapture;
  v.raptureDraw = static_cast<float>(DrawInRange(program.random.Next(), 31 - v.opportunities, 0));
  if (v.raptureDraw == 1 && v.opportunities > 9) return true;
  return v.opportunities == 30;
}

// The scene: a "T" for the player and a "Y" for every person witnessed rise
// from the bottom, one line at a time, and leave the top; then the tally.
ShellStep Rapture(Program& program) {
  RaptureVars& v = program.vars.rapture;
  ShellState& s = program.vars.shell;
  Console& console = program.console;
  s.clearPending = 1;
  s.pauseLength = 100;
  PositionCursor(program);
  PrintAt(program, 22, DrawInRange(program.random.Next(), 75, 0), "T", true);
  // Row 23 is the last line of the text window: each line end there scrolls.
  console.PrintText(" ", true);
  for (float person = 1; person <= v.witnessed; person = person + 1) {
    Pause(program);
    PrintAt(program, 22, DrawInRange(program.random.Next(), 75, 0), "Y", true);
    console.PrintText("", true);
  }
  for (int line = 1; line <= 24; ++line) {
    Pause(program);
    console.PrintText("", true);
  }
  PrintAt(program, 8, 0, kRaptureMessage, true);
  console.PrintText("", true);
  console.PrintText("AND WITNESSED FOR CHRIST TO", false);
  console.PrintNumber(v.witnessed, false);
  console.PrintText(v.witnessed == 1 ? "PERSON" : "PEOPLE", false);
  console.PrintText(" OUT OF", false);
  console.PrintNumber(v.opportunities, false);
  // The count is at least 10 here, so only the plural occurs.
  console.PrintText("OPPORTUNIT", false);
  console.PrintText("IES.", true);
  return ShellStep::PlayAgain;
}

// Persons one after another until the rapture. It never comes right after
// a hit by chance: only a miss can bring it, by the draw from the tenth
// opportunity on or always on the thirtieth.
ShellStep PlayField(Program& program) {
  RaptureVars& v = program.vars.rapture;
  PlacePerson(program);
  for (;;) {
    TakeGuess(program);
    if (GuessHits(program)) {
      Hit(program);
      // A hit on the thirtieth opportunity leaves no miss that could bring
      // the rapture, and nothing else ends the game: the rapture follows this
      // hit's message, bells and pause in place of a new person, so that
      // every game ends in the scene and its tally.
      if (v.opportunities == 30) return Rapture(program);
      PlacePerson(program);
      continue;
    }
    if (MissBringsRapture(program)) return Rapture(program);
    v.missesOnPerson = v.missesOnPerson + 1;
    if (v.missesOnPerson == 2) PlacePerson(program);
  }
}

}  // namespace

}  // namespace kal
