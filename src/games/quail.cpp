// The quail game: quail hide in square coveys on a field of 26 lettered
// columns and 10 numbered rows; the player names one spot at a time by a
// letter key and a digit key until every quail has been found.
#include <string>

#include "games/game_entries.h"

namespace kal {

namespace {

constexpr int kLetters = 26;
constexpr int kNumbers = 10;
constexpr float kGrass = 0;
constexpr float kQuail = 1;
constexpr float kSearched = 2;
constexpr float kFewestQuail = 50;
constexpr float kStatusRow = 22;
constexpr float kHidingPause = 1000;

void HideQuail(Program& program);
void DrawField(Program& program);
void PlayGuesses(Program& program);
void ReadLetter(Program& program);
void ReadDigit(Program& program);
void SearchSpot(Program& program);
ShellStep EndOfGame(Program& program);

float& Cell(Program& program, float letter, float number) {
  return program.vars.grid[static_cast<int>(letter)][static_cast<int>(number)];
}

}  // namespace

// Title and instructions; then a game as on a replay.
ShellStep QuailGame(Program& program) {
  Console& console = program.console;
  PrintAt(program, 3, 33, "THE QUAIL GAME", true);
  PrintAt(program, 7, 0,
          " GOD HAS SENT QUAIL TO ISRAEL. THEY ARE HIDING IN THE GRASS. TRY TO GUESS THEIR "
          " LOCATION IN THE GRASS BY INPUTING A LETTER AND A NUMBER FOR THE HORIZONTAL AND",
          true);
  console.PrintText("", true);
  console.PrintText(
      " UERTICAL POSITION OF THE LOCATION WHERE YOU WANT TO GUESS. HINT: THEY ARE IN   "
      " COVEYS OF AT LEAST FOUR. IF YOU FIND ONE, YOU ARE NEAR AT LEAST THREE MORE.",
      true);
  return QuailReplay(program);
}

// Hides the quail anew, waits for "Y" and plays one game on a fresh field.
ShellStep QuailReplay(Program& program) {
  PrintAt(program, 20, 0, "COMPUTER IS HIDING THE QUAIL", true);
  HideQuail(program);
  // The hiding takes its time, so the player reads what is going on before
  // the question covers it.
  program.vars.shell.pauseLength = kHidingPause;
  Pause(program);
  PrintAt(program, 20, 0, std::string(23, ' ') + "ARE YOU READY TO BEGIN GAME?", true);
  ShellState& s = program.vars.shell;
  for (;;) {
    s.answerKey = UpperCase(program.console.WaitKey());
    if (s.answerKey == "Y") break;
  }
  DrawField(program);
  PlayGuesses(program);
  return EndOfGame(program);
}

namespace {

// Three coveys a pass, each a square of four cells from a drawn corner, until
// at least fifty quail hide. The field starts all grass: every game leaves
// the Grid zero behind it.
void HideQuail(Program& program) {
  QuailVars& q = program.vars.quail;
  do {
    q.hiddenQuail = 0;
    q.tries = 0;
    for (int covey = 0; covey < 3; ++covey) {
      float r1 = program.random.Next();
      float r2 = program.random.Next();
      q.coveyLetter = static_cast<float>(DrawInRange(r1, 25, 1));
      q.coveyNumber = static_cast<float>(DrawInRange(r2, 9, 1));
      Cell(program, q.coveyLetter, q.coveyNumber) = kQuail;
      Cell(program, q.coveyLetter + 1, q.coveyNumber) = kQuail;
      Cell(program, q.coveyLetter, q.coveyNumber + 1) = kQuail;
      Cell(program, q.coveyLetter + 1, q.coveyNumber + 1) = kQuail;
    }
    // Overlapping coveys share cells, so the whole field is counted anew.
    for (int letter = 1; letter <= kLetters; ++letter) {
      for (int number = 1; number <= kNumbers; ++number) {
        float& cell = program.vars.grid[letter][number];
        if (cell == kQuail) q.hiddenQuail = q.hiddenQuail + 1;
        if (cell == kSearched) cell = kGrass;
      }
    }
  } while (q.hiddenQuail < kFewestQuail);
}

// Letters across the top, a row of grass marks for every number, each row
// labelled on the right; the tenth row is the key "0" and labelled so.
void DrawField(Program& program) {
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  PrintAt(program, 0, 13, "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z", true);
  std::string grass;
  for (int letter = 1; letter <= kLetters; ++letter) grass += "/ ";
  for (int number = 1; number <= kNumbers; ++number) {
    PrintAt(program, 2.0f * static_cast<float>(number), 13, grass, false);
    program.console.PrintNumber(static_cast<float>(number), true);
  }
  PrintAt(program, 20, 66, "0 ", true);
}

// One guess after another until no quail is left hidden; the last find leads
// straight to the result line.
void PlayGuesses(Program& program) {
  QuailVars& q = program.vars.quail;
  Console& console = program.console;
  for (;;) {
    PrintAt(program, kStatusRow, 0, std::string(77, ' '), true);
    PrintAt(program, kStatusRow, 0, "FIND", false);
    console.PrintNumber(q.hiddenQuail, false);
    console.PrintText("HIDING QUAIL ", false);
    if (q.hiddenQuail == 0) {
      console.PrintText("YOU FOUND THEM ALL IN", false);
      console.PrintNumber(q.tries, false);
      console.PrintText("TRIES", true);
      return;
    }
    console.PrintText("HORIZONAL? (A-Z) ", false);
    ReadLetter(program);
    console.PrintText(q.letterKey, false);
    console.PrintText(" VERTICAL? (1-0) ", false);
    ReadDigit(program);
    console.PrintText(q.numberKey, true);
    SearchSpot(program);
    q.tries = q.tries + 1;
  }
}

// Waits for A to Z in either case; every other key is taken and ignored.
void ReadLetter(Program& program) {
  QuailVars& q = program.vars.quail;
  for (;;) {
    q.letterKey = UpperCase(program.console.WaitKey());
    q.guessLetter = static_cast<float>(CharCode(q.letterKey) - 64);
    if (q.guessLetter >= 1 && q.guessLetter <= kLetters) return;
  }
}

// Waits for a digit; "0" stands for the tenth row.
void ReadDigit(Program& program) {
  QuailVars& q = program.vars.quail;
  for (;;) {
    q.numberKey = UpperCase(program.console.WaitKey());
    q.guessNumber = static_cast<float>(CharCode(q.numberKey) - 48);
    if (q.guessNumber >= 0 && q.guessNumber <= 9) break;
  }
  if (q.guessNumber == 0) q.guessNumber = kNumbers;
}

// A quail found rings the bell and shows a "V"; empty grass loses its mark;
// a spot searched before is only a wasted try.
void SearchSpot(Program& program) {
  QuailVars& q = program.vars.quail;
  float& cell = Cell(program, q.guessLetter, q.guessNumber);
  const float row = 2 * q.guessNumber;
  const float column = 2 * q.guessLetter + 11;
  if (cell == kQuail) {
    program.console.Bell();
    cell = kSearched;
    PrintAt(program, row, column, "V", true);
    q.hiddenQuail = q.hiddenQuail - 1;
  } else if (cell == kGrass) {
    cell = kSearched;
    PrintAt(program, row, column, " ", true);
  } else {
    PrintAt(program, kStatusRow, 0, "YOU LOOKED THERE ALREADY" + std::string(44, ' '), true);
    program.vars.shell.pauseLength = 2000;
    Pause(program);
  }
}

// Empties every variable and the field for the next game; the menu key is
// set back so that the play-again question still replays this game.
ShellStep EndOfGame(Program& program) {
  ResetAll(program);
  program.vars.shell.menuKey = "3";
  return ShellStep::PlayAgain;
}

}  // namespace

}  // namespace kal
