// Noah's ark: the player names two of ten elephants, then the elephants race
// towards the ark one random step at a time until two have reached it, and
// the result says which of the guessed ones were among those two.
#include <string>

#include "games/game_entries.h"

namespace kal {

namespace {

constexpr float kElephants = 10;
// A picture standing here covers columns 71 to 78: its nose is at the ark.
constexpr float kArkColumn = 71;
constexpr float kArkBarColumn = 78;
// The first time an elephant reaches this column the player is cheered on.
constexpr float kCheerColumn = 9;
constexpr float kStatusRow = 22;
// The race is paced by its printing alone; on a fast screen each step waits
// this long so that the player can follow it.
constexpr double kRaceStepUnits = 10;

constexpr std::string_view kElephantPicture = "..../xx?";

void ReadFirstGuess(Program& program);
void ReadSecondGuess(Program& program);
void StartRace(Program& program);
void DrawElephant(Program& program);
void RaceStep(Program& program);
void ShowResult(Program& program);
ShellStep EndOfGame(Program& program);

float ElephantRow(float elephant) { return 2 * elephant; }

}  // namespace

// One whole game, title to result; a replay comes back here too, so the
// title and instructions are shown every time.
ShellStep NoahsArkGame(Program& program) {
  PrintAt(program, 3, 33, "NOAH'S ARK", true);
  PrintAt(program, 6, 0,
          "  TEN ELEPHANTS ARE TRYING TO GET TO THE ARK. TRY TO GUESS WHICH TWO ELEPHANTS  "
          "  WILL MAKE IT. ENTER YOUR FIRST GUESS (1 - 10).",
          true);
  ReadFirstGuess(program);
  ReadSecondGuess(program);
  StartRace(program);
  do {
    RaceStep(program);
  } while (program.vars.noahsArk.finishedCount != 2);
  ShowResult(program);
  return EndOfGame(program);
}

namespace {

// Asks on row 11 until the guess lies from 1 to 10; a fraction is taken as
// it is, though no elephant can match it.
void ReadFirstGuess(Program& program) {
  float& firstGuess = program.vars.shell.choiceNumber;
  for (;;) {
    firstGuess = ReadNumberAt(program, 11, 2);
    if (!(firstGuess > 10 || firstGuess < 1)) return;
    PrintAt(program, 11, 2, std::string(12, ' '), true);
  }
}

// Names the first guess in the question, then asks on row 15 until the guess
// differs from the first and lies strictly between 0 and 11. The question
// stays as printed while the answer is asked again.
void ReadSecondGuess(Program& program) {
  const float& firstGuess = program.vars.shell.choiceNumber;
  NoahsArkVars& n = program.vars.noahsArk;
  PrintAt(program, 13, 2, "ENTER YOUR SECOND GUESS (1 - 10 EXCEPT", false);
  program.console.PrintNumber(firstGuess, false);
  program.console.PrintText(")", true);
  for (;;) {
    n.secondGuess = ReadNumberAt(program, 15, 2);
    if (!(n.secondGuess == firstGuess || n.secondGuess <= 0 || n.secondGuess >= 11)) return;
    PrintAt(program, 15, 2, std::string(10, ' '), true);
  }
}

// A clear screen with every elephant at the start and the ark down column
// 78 from row 2 to row 20.
void StartRace(Program& program) {
  NoahsArkVars& n = program.vars.noahsArk;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  PrintAt(program, kStatusRow, 0, "HERE COME THE ELEPHANTS!", true);
  for (n.elephant = 1; n.elephant <= kElephants; n.elephant = n.elephant + 1) {
    DrawElephant(program);
    // The elephant is still at column 0, so its rows are free to take the
    // ark; row 21 would stand below the lowest elephant.
    PrintAt(program, ElephantRow(n.elephant), kArkBarColumn, "|", false);
    if (ElephantRow(n.elephant) + 1 < 21) {
      PrintAt(program, ElephantRow(n.elephant) + 1, kArkBarColumn, "|", false);
    }
  }
}

// The picture at the elephant's column, then its number at the left edge.
// The picture's leading dot stays behind at every move, so a trail of dots
// joins the number to the picture.
void DrawElephant(Program& program) {
  NoahsArkVars& n = program.vars.noahsArk;
  const int index = static_cast<int>(n.elephant);
  PrintAt(program, ElephantRow(n.elephant), n.elephantColumn[index], kElephantPicture, true);
  PrintNumberAt(program, ElephantRow(n.elephant), 0, n.elephant, true);
}

// One elephant that is still racing moves one column. An arrival of a
// guessed elephant is kept in guessedFinisher for one step only, then moves
// to earlierGuessedFinisher, so the result can tell which arrival it was.
void RaceStep(Program& program) {
  const float& firstGuess = program.vars.shell.choiceNumber;
  NoahsArkVars& n = program.vars.noahsArk;
  Console& console = program.console;
  // An elephant at the ark is never picked: the draw is repeated.
  do {
    const float r = program.random.Next();
    n.elephant = static_cast<float>(DrawInRange(r, kElephants, 1));
  } while (n.elephantColumn[static_cast<int>(n.elephant)] == kArkColumn);
  float& column = n.elephantColumn[static_cast<int>(n.elephant)];
  column = column + 1;
  if (n.guessedFinisher != 0) {
    n.earlierGuessedFinisher = n.guessedFinisher;
    n.guessedFinisher = 0;
  }
  if (column == kArkColumn) n.finishedCount = n.finishedCount + 1;
  DrawElephant(program);
  if (column == kCheerColumn) {
    // The 24 spaces cover "HERE COME THE ELEPHANTS!".
    PrintAt(program, kStatusRow, 0, std::string(24, ' ') + "COME ON", false);
    console.PrintNumber(firstGuess, false);
    console.PrintText("      COME ON", false);
    console.PrintNumber(n.secondGuess, false);
  }
  if ((n.elephant == firstGuess || n.elephant == n.secondGuess) && column == kArkColumn) {
    n.guessedFinisher = n.elephant;
  }
  console.Sleep(kRaceStepUnits);
}

// Which of the guesses were the first two at the ark. A guessed elephant
// arriving third or later does not count.
void ShowResult(Program& program) {
  const float& firstGuess = program.vars.shell.choiceNumber;
  const NoahsArkVars& n = program.vars.noahsArk;
  Console& console = program.console;
  PrintAt(program, kStatusRow, 19, "YOU GUESSED ELEPHANT", false);
  if (n.guessedFinisher == 0 && n.earlierGuessedFinisher > 0) {
    console.PrintNumber(n.earlierGuessedFinisher, false);
    console.PrintText("CORRECTLY!", true);
  } else if (n.earlierGuessedFinisher == 0 && n.guessedFinisher > 0) {
    console.PrintNumber(n.guessedFinisher, false);
    console.PrintText("CORRECTLY!", true);
  } else {
    // Both guesses are named in the order they were entered.
    console.PrintText("S", false);
    console.PrintNumber(firstGuess, false);
    console.PrintText("AND", false);
    console.PrintNumber(n.secondGuess, false);
    console.PrintText(n.guessedFinisher > 0 ? "CORRECTLY!!!" : "INCORRECTLY", true);
  }
}

// Zeroes the race for the next game; the menu key is set back so that the
// play-again question still replays this game.
ShellStep EndOfGame(Program& program) {
  ResetAll(program);
  // A string rather than the bare literal: GCC 12 warns falsely
  // (-Wrestrict) about assigning a literal right after the reset.
  program.vars.shell.menuKey = std::string("1");
  return ShellStep::PlayAgain;
}

}  // namespace

}  // namespace kal
