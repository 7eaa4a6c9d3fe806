// Heavenly mansions: the player wanders through numbered mansions to find
// the twelve apostles, one search each. Every mansion opens two of its four
// walls, drawn afresh at every visit, so the way changes as the player goes.
#include <string>

#include "games/game_entries.h"

namespace kal {

namespace {

constexpr float kApostles = 12;
constexpr float kTopRow = 2;
constexpr float kBottomRow = 18;
constexpr float kPlayerRow = 11;
constexpr float kPlayerColumn = 40;
constexpr float kApostleRow = 16;
constexpr float kHintRow = 14;
constexpr float kMessageRow = 21;

// A wall with the four-wide gap at columns 39 to 42, when printed from
// column 5.
std::string GapWall() { return std::string(34, '*') + "    " + std::string(33, '*'); }

void WaitForReady(Program& program);
ShellStep PlaySearches(Program& program);
void StartSearch(Program& program);
bool ShowMansion(Program& program);
void DirectionPrompt(Program& program);
void WalkToNextMansion(Program& program);
void TellApostlesFound(Program& program);
ShellStep FinalCount(Program& program);

bool SouthOpen(float doorPlan) { return doorPlan < 2; }
bool NorthOpen(float doorPlan) { return doorPlan == 0 || doorPlan == 3; }
bool EastOpen(float doorPlan) { return doorPlan > 1; }
bool WestOpen(float doorPlan) { return doorPlan == 1 || doorPlan == 2; }

}  // namespace

// Title and instructions; the player starts when ready.
ShellStep MansionsGame(Program& program) {
  MansionsVars& m = program.vars.mansions;
  PrintAt(program, 3, 30, "HEAVENLY MANSIONS", true);
  // One long text: it runs on to row 8, where the question stands from
  // column 22, and its trailing blanks wipe the rest of both rows.
  PrintAt(program, 7, 0,
          "     WANDER THRU THE 'MANY MANSIONS' OF JOHN 14:6 AND FIND THE 12 APOSTLES." +
              std::string(27, ' ') + "PRESS 'Y' WHEN READY TO PLAY." + std::string(26, ' '),
          true);
  m.apostlesFound = 0;
  m.mansionsSeen = 0;
  WaitForReady(program);
  return PlaySearches(program);
}

// A new game straight into its first search.
ShellStep MansionsReplay(Program& program) {
  MansionsVars& m = program.vars.mansions;
  m.apostlesFound = 0;
  m.mansionsSeen = 0;
  return PlaySearches(program);
}

namespace {

// Only "Y" starts; every other key is taken and ignored.
void WaitForReady(Program& program) {
  ShellState& s = program.vars.shell;
  for (;;) {
    s.answerKey = UpperCase(program.console.WaitKey());
    if (s.answerKey == "Y") return;
  }
}

// One search after another; a search ends only in the apostle's mansion,
// and the game ends with the twelfth.
ShellStep PlaySearches(Program& program) {
  MansionsVars& m = program.vars.mansions;
  for (;;) {
    StartSearch(program);
    while (!ShowMansion(program)) {
      DirectionPrompt(program);
      WalkToNextMansion(program);
    }
    if (m.apostlesFound == kApostles) return FinalCount(program);
    TellApostlesFound(program);
    WaitForReady(program);
  }
}

// A fresh mansion from 1000 to 9999, and the apostle at most five numbers
// away but never in the mansion where the search begins.
void StartSearch(Program& program) {
  MansionsVars& m = program.vars.mansions;
  float& apostleMansion = program.vars.shared.difficulty;
  m.mansionNumber = static_cast<float>(DrawInRange(program.random.Next(), 9000, 1000));
  do {
    apostleMansion = static_cast<float>(DrawInRange(program.random.Next(), 11, -5)) + m.mansionNumber;
  } while (apostleMansion == m.mansionNumber);
}

// Draws the mansion with its two open walls, its number, the player and the
// apostles found so far. Returns whether this is the apostle's mansion; the
// find rings one bell for every apostle found.
bool ShowMansion(Program& program) {
  MansionsVars& m = program.vars.mansions;
  const float& apostleMansion = program.vars.shared.difficulty;
  ShellState& s = program.vars.shell;
  Console& console = program.console;
  m.doorPlan = static_cast<float>(DrawInRange(program.random.Next(), 4, 0));
  m.mansionsSeen = m.mansionsSeen + 1;
  s.clearPending = 1;
  PositionCursor(program);
  PrintAt(program, kBottomRow, 5, SouthOpen(m.doorPlan) ? GapWall() : std::string(71, '*'), true);
  PrintAt(program, kTopRow, 5, NorthOpen(m.doorPlan) ? GapWall() : std::string(72, '*'), true);
  // The side doors are two rows high, beside the player's row.
  for (float row = kTopRow; row <= kBottomRow; row = row + 1) {
    const bool doorRow = row == 10 || row == 11;
    if (!(doorRow && WestOpen(m.doorPlan))) PrintAt(program, row, 4, "**", true);
    if (!(doorRow && EastOpen(m.doorPlan))) PrintAt(program, row, 75, "**", true);
  }
  PrintAt(program, 4, 9, "MANSION NUMBER", false);
  console.PrintNumber(m.mansionNumber, true);
  PrintAt(program, kPlayerRow, kPlayerColumn, "^", true);
  const bool found = m.mansionNumber == apostleMansion;
  if (found) m.apostlesFound = m.apostlesFound + 1;
  for (float i = 1; i <= m.apostlesFound; i = i + 1) {
    PrintAt(program, kApostleRow, 6 * i + 1, "^", true);
    if (found) console.Bell();
  }
  return found;
}

// Asks for a direction until one through an open wall is chosen; the hint
// and the refusal keep the player in this mansion. Sets the new number and
// the walk's direction.
void DirectionPrompt(Program& program) {
  MansionsVars& m = program.vars.mansions;
  const float& apostleMansion = program.vars.shared.difficulty;
  Console& console = program.console;
  for (;;) {
    PrintAt(program, kMessageRow, 2,
            "   WHICH DIRECTION: ENTER N S E OR W, OR USE 8, 2, 4, OR 6 (H FOR HINT)", true);
    for (;;) {
      m.mansionKey = UpperCase(console.WaitKey());
      const std::string& key = m.mansionKey;
      if (key == "H") {
        PrintAt(program, kHintRow, 9, "YOU HAVEN'T BEEN TO ", false);
        console.PrintNumber(apostleMansion, true);
        continue;
      }
      if ((key == "S" || key == "2") && SouthOpen(m.doorPlan)) {
        m.mansionNumber = m.mansionNumber + 10;
        m.walkDirection = 2;
        return;
      }
      if ((key == "N" || key == "8") && NorthOpen(m.doorPlan)) {
        m.mansionNumber = m.mansionNumber - 10;
        m.walkDirection = 8;
        return;
      }
      if ((key == "E" || key == "6") && EastOpen(m.doorPlan)) {
        m.mansionNumber = m.mansionNumber + 1;
        m.walkDirection = 6;
        return;
      }
      if ((key == "W" || key == "4") && WestOpen(m.doorPlan)) {
        m.mansionNumber = m.mansionNumber - 1;
        m.walkDirection = 4;
        return;
      }
      break;
    }
    // Any other key, arrows too, or a closed wall: the message, the bell and
    // a long pause before the prompt is printed over it.
    PrintAt(program, kMessageRow, 0,
            std::string(20, ' ') + "YOU CAN'T GO THAT DIRECTION AT THIS TIME" + std::string(14, ' '), true);
    console.Bell();
    program.vars.shell.pauseLength = 2500;
    Pause(program);
  }
}

// The player steps out through the open wall one place at a time, slower on
// the short way up or down than on the long way sideways.
void WalkToNextMansion(Program& program) {
  MansionsVars& m = program.vars.mansions;
  const bool vertical = m.walkDirection == 2 || m.walkDirection == 8;
  program.vars.shell.pauseLength = vertical ? 50 : 10;
  // Down through the bottom gap to row 18, up through the top gap to row 2,
  // or sideways through a side door to column 5 or 75.
  float rowStep = 0;
  float columnStep = 0;
  int steps = 36;
  if (m.walkDirection == 2) {
    rowStep = 1;
    steps = 8;
  }
  if (m.walkDirection == 8) {
    rowStep = -1;
    steps = 10;
  }
  if (m.walkDirection == 4) columnStep = -1;
  if (m.walkDirection == 6) columnStep = 1;
  float row = kPlayerRow;
  float column = kPlayerColumn;
  for (int n = 0; n < steps; ++n) {
    PrintAt(program, row, column, "^", true);
    Pause(program);
    PrintAt(program, row, column, " ", true);
    row = row + rowStep;
    column = column + columnStep;
  }
}

// Fewer than twelve found: the count so far and the question before the
// next search.
void TellApostlesFound(Program& program) {
  MansionsVars& m = program.vars.mansions;
  Console& console = program.console;
  PrintAt(program, kMessageRow, 0, "      YOU FOUND", false);
  console.PrintNumber(m.apostlesFound, false);
  console.PrintText("APOSTLE", false);
  if (m.apostlesFound > 1) console.PrintText("S", false);
  PrintAt(program, kMessageRow, 30, "ARE YOU READY TO LOOK FOR ANOTHER ONE?", true);
}

// All twelve found: the number of mansions shown, then every variable is
// emptied and the menu key set back so that the play-again question still
// replays this game.
ShellStep FinalCount(Program& program) {
  MansionsVars& m = program.vars.mansions;
  Console& console = program.console;
  PrintAt(program, kMessageRow, 0, std::string(25, ' ') + "YOU FOUND ALL 12 IN", false);
  console.PrintNumber(m.mansionsSeen, false);
  console.PrintText("TRIES" + std::string(20, ' '), true);
  ResetAll(program);
  program.vars.shell.menuKey = "7";
  return ShellStep::PlayAgain;
}

}  // namespace

}  // namespace kal
