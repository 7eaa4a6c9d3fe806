// Moses' rod: the player steers the rod with the keypad digits across a
// field of rocks and strikes them to find the one with water, within 200
// moves. New rocks come up in batches, and the water can pass to one of them.
#include <string>
#include <string_view>

#include "games/game_entries.h"

namespace kal {

namespace {

constexpr std::string_view kInstructions =
    " YOU NEED TO TAKE MOSES' ROD AND MOVE IT TO STRIKE ROCKS AND FIND THE ONE THAT   HAS WATER. "
    "ENTER 1(EASY)-16(HARD)";
constexpr std::string_view kDirectionPrompt = "WHICH DIRECTION? (USE NUMBER KEYBOARD, 5 IS NO MOVEMENT)";
constexpr std::string_view kGameOver =
    "                                    GAME OVER                          ";

// The 201st move ends the game, whatever it lands on.
constexpr float kMoveLimit = 200;

void ReadDifficulty(Program& program);
void PlaceRocks(Program& program);
ShellStep StrikeRocks(Program& program);
void TakeDirection(Program& program);
void MoveRod(Program& program);
ShellStep WaterFound(Program& program);
ShellStep GameOver(Program& program);

}  // namespace

ShellStep MosesRodGame(Program& program) {
  PrintAt(program, 3, 33, "MOSES' ROD", true);
  PrintAt(program, 7, 0, kInstructions, true);
  PrintAt(program, 16, 41, "USE NUMBER PAD FOR DIRECTIONS: 7 8 9", true);
  PrintAt(program, 17, 72, "4 / 6", true);
  PrintAt(program, 18, 41, "USE NUMBER 5 FOR NO MOVEMENT   1 2 3", true);
  ReadDifficulty(program);
  // The replay entry raises the level by 2; the first game keeps what was typed.
  program.vars.mosesRod.rodLevel = program.vars.mosesRod.rodLevel - 2;
  return MosesRodReplay(program);
}

ShellStep MosesRodReplay(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  v.rodLevel = v.rodLevel + 2;
  v.rodMoves = 0;
  v.movesSinceRocks = 0;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  v.waterDraw = 1;
  v.rodRow = 11;
  v.rodColumn = 40;
  PlaceRocks(program);
  return StrikeRocks(program);
}

namespace {

// Asks at row 12, column 41 until the difficulty is above 0 and below 17;
// a refused answer is blanked so the question stands at the same place.
void ReadDifficulty(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  for (;;) {
    v.rodLevel = ReadNumberAt(program, 12, 41);
    if (v.rodLevel > 0 && v.rodLevel < 17) return;
    PrintAt(program, 12, 41, "    ", true);
  }
}

// Places rodLevel rocks at random, never under the rod, and lets each one
// take the water by chance; the first rock of a new field always takes it.
void PlaceRocks(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  float& waterCell = program.vars.shared.difficulty;
  float& count = program.vars.shell.loopCounter;
  v.batchSize = v.rodLevel;
  for (count = 1; count <= v.batchSize; count = count + 1) {
    // Rocks may fall on each other, but never on the rod itself.
    do {
      v.rockRow = DrawInRange(program.random.Next(), 19, 1);
      v.rockColumn = DrawInRange(program.random.Next(), 78, 1);
    } while (v.rockRow == v.rodRow && v.rockColumn == v.rodColumn);
    PrintAt(program, v.rockRow, v.rockColumn, "O", true);
    if (v.waterDraw == 1) waterCell = v.rockRow * 80 + v.rockColumn;
    v.waterDraw = DrawInRange(program.random.Next(), 31 - v.rodLevel, 1);
  }
  PrintAt(program, 22, 0, kDirectionPrompt, true);
}

// Waits for a digit 1 to 9; every other key, extended keys included, is
// passed over without a sign. The digit becomes the rod's new level.
void TakeDirection(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  for (;;) {
    v.rodKey = UpperCase(program.console.WaitKey());
    v.rodLevel = CharCode(v.rodKey) - 48;
    if (v.rodLevel >= 1 && v.rodLevel <= 9) return;
  }
}

// Moves the rod as the digit stands on the keypad; the edges of rows 0 to
// 20 and columns 0 to 79 hold it back.
void MoveRod(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  const float digit = v.rodLevel;
  if (digit < 4) {
    v.rodRow = v.rodRow + 1;
  } else if (digit > 6) {
    v.rodRow = v.rodRow - 1;
  }
  if (digit == 1 || digit == 4 || digit == 7) v.rodColumn = v.rodColumn - 1;
  if (digit == 3 || digit == 6 || digit == 9) v.rodColumn = v.rodColumn + 1;
  if (v.rodColumn == -1) v.rodColumn = 0;
  if (v.rodColumn == 80) v.rodColumn = 79;
  if (v.rodRow == -1) v.rodRow = 0;
  if (v.rodRow == 21) v.rodRow = 20;
}

// The water runs out of the rock along the rod's row, one column further
// each way with every bell, then the count of moves is shown.
ShellStep WaterFound(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  float& step = program.vars.shell.loopCounter;
  for (step = 1; step <= 80; step = step + 1) {
    program.console.Bell();
    if (v.rodColumn + step <= 78) PrintAt(program, v.rodRow, v.rodColumn + step, "v", true);
    if (v.rodColumn - step >= 0) PrintAt(program, v.rodRow, v.rodColumn - step, "v", true);
  }
  PrintAt(program, 22, 0, "                YOU FOUND THE ROCK WITH WATER IN", false);
  program.console.PrintNumber(v.rodMoves, false);
  program.console.PrintText("MOVES", true);
  return ShellStep::PlayAgain;
}

ShellStep GameOver(Program& program) {
  PrintAt(program, 22, 0, kGameOver, true);
  return ShellStep::PlayAgain;
}

// One move per accepted key until the water is struck or the moves run out;
// every 32 - digit moves a batch of digit new rocks comes up.
ShellStep StrikeRocks(Program& program) {
  MosesRodVars& v = program.vars.mosesRod;
  const float& waterCell = program.vars.shared.difficulty;
  float& rodCell = program.vars.shell.choiceNumber;
  for (;;) {
    PrintAt(program, v.rodRow, v.rodColumn, "/", true);
    TakeDirection(program);
    // The rod leaves its cell blank: a rock struck there is gone.
    PrintAt(program, v.rodRow, v.rodColumn, " ", true);
    v.rodMoves = v.rodMoves + 1;
    MoveRod(program);
    if (v.rodMoves > kMoveLimit) return GameOver(program);
    v.movesSinceRocks = v.movesSinceRocks + 1;
    rodCell = v.rodRow * 80 + v.rodColumn;
    if (rodCell == waterCell) return WaterFound(program);
    if (v.movesSinceRocks >= 32 - v.rodLevel) {
      v.movesSinceRocks = 1;
      PrintAt(program, 22, 0, std::string(72, ' '), true);
      PlaceRocks(program);
    }
  }
}

}  // namespace

}  // namespace kal
