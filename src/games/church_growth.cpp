// The church growth game: guess how many members a church has while it
// grows after every wrong guess. The difficulty sets how fast it grows.
#include "games/church_growth.h"

#include <string>
#include <string_view>

#include "games/game_entries.h"

namespace kal {

namespace {

// Runs on past the line ends; its doubled blanks fall at the ends of rows 7
// and 8, so each of the three rows begins with one blank.
constexpr std::string_view kInstructions =
    " TRY TO GUESS THE NUMBER OF MEMBERS IN THIS GROWING CHURCH. REMEMBER, EACH TIME "
    " YOU MAKE A GUESS, THE CHURCH WILL ADD NEW MEMBERS. INPUT 1 TO 25. 1 MEANS THAT "
    " THE CHURCH WILL GROW SLOWLY AND GUESSING IS EASY, 25 IS HARDEST";
constexpr std::string_view kGrowthMessage =
    "THE CHURCH IS PRESENTLY ADDING NEW MEMBERS                                ";
// The blanks bring the "? " of the number input to column 56.
constexpr std::string_view kGuessPrompt = "GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS          ";
// The trailing blanks of both endings cover the rest of a longer earlier answer.
constexpr std::string_view kTooFew = "FEW. GUESS A HIGHER NUMBER       ";
constexpr std::string_view kTooMany = "MANY. PERHAPS A LOWER NUMBER?      ";

void DrawChurch(Program& program);
void AddMembers(Program& program);
ShellStep GuessLoop(Program& program);

}  // namespace

// Title, instructions and the difficulty; then a game as on a replay.
ShellStep ChurchGrowthGame(Program& program) {
  ChurchGrowthVars& v = program.vars.churchGrowth;
  PrintAt(program, 3, 27, "THE CHURCH GROWTH GAME", true);
  PrintAt(program, 7, 0, kInstructions, true);
  for (;;) {
    v.growthLevel = ReadNumberAt(program, 14, 0);
    if (v.growthLevel >= 1 && v.growthLevel <= 25) break;
    // Blanks over the refused answer, and the question again in its place.
    PrintAt(program, 14, 0, std::string(10, ' '), true);
  }
  // Every game starts one level up, so the first one plays at the level
  // entered and each replay one higher than the game before.
  v.growthLevel = v.growthLevel - 1;
  return ChurchGrowthReplay(program);
}

// A new game one level up, with a fresh church and starting membership.
ShellStep ChurchGrowthReplay(Program& program) {
  ChurchGrowthVars& v = program.vars.churchGrowth;
  v.growthLevel = v.growthLevel + 1;
  v.churchTries = 0;
  // A harder church also starts bigger: 50 to 99 members plus the level.
  v.newMembers = static_cast<float>(DrawInRange(program.random.Next(), 50, 50)) + v.growthLevel;
  v.membership = v.newMembers;
  program.vars.shell.clearPending = 1;
  PositionCursor(program);
  DrawChurch(program);
  return GuessLoop(program);
}

namespace {

// The outline of asterisks, with a doorway in the left wall on rows 9 to 11
// and a small enclosure against the right wall.
void DrawChurch(Program& program) {
  for (int column = 1; column <= 78; ++column) {
    PrintAt(program, 1, column, "*", true);
    PrintAt(program, 19, column, "*", true);
  }
  for (int row = 1; row <= 19; ++row) {
    PrintAt(program, row, 77, "**", true);
    if (row < 9 || row > 11) PrintAt(program, row, 1, "**", true);
  }
  PrintAt(program, 7, 72, "******", true);
  for (int row = 8; row <= 12; ++row) PrintAt(program, row, 72, "**", true);
  PrintAt(program, 13, 72, "******", true);
}

// One "^" for each new member at a random place inside the church, never in
// the doorway rows. Marks may land on each other: the screen can show fewer
// members than the church has. Only members added after a wrong guess come
// with a bell.
void AddMembers(Program& program) {
  ChurchGrowthVars& v = program.vars.churchGrowth;
  float& count = program.vars.shell.loopCounter;
  for (count = 1; count <= v.membersToDraw; count = count + 1) {
    const float column = static_cast<float>(DrawInRange(program.random.Next(), 30, 0) * 2 + 4);
    if (v.churchTries > 0) program.console.Bell();
    float row = static_cast<float>(DrawInRange(program.random.Next(), 17, 2));
    while (row >= 9 && row <= 11) row = static_cast<float>(DrawInRange(program.random.Next(), 17, 2));
    PrintAt(program, row, column, "^", true);
  }
}

// Guesses until one names the membership exactly; every wrong one makes the
// church grow before the next guess is read.
ShellStep GuessLoop(Program& program) {
  ChurchGrowthVars& v = program.vars.churchGrowth;
  Console& console = program.console;
  for (;;) {
    if (v.churchTries > 0) PrintAt(program, 20, 0, kGrowthMessage, false);
    program.vars.shell.pauseLength = 2500;
    if (v.churchTries > 0) Pause(program);
    v.membersToDraw = v.newMembers;
    AddMembers(program);

    PrintAt(program, 21, 0, kGuessPrompt, false);
    v.memberGuess = console.ReadNumber();
    v.churchTries = v.churchTries + 1;
    PositionCursorAt(program, 22, 0);
    // Any number is a guess, fractions and negatives too; only the exact
    // membership wins.
    if (v.memberGuess == v.membership) {
      console.PrintNumber(v.memberGuess, false);
      console.PrintText("IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN", false);
      console.PrintNumber(v.churchTries, false);
      console.PrintText("TRIES.        ", true);
      console.Bell();
      return ShellStep::PlayAgain;
    }
    console.PrintText("YOUR GUESS OF", false);
    console.PrintNumber(v.memberGuess, false);
    console.PrintText("MEMBERS WAS TOO ", false);
    console.PrintText(v.memberGuess < v.membership ? kTooFew : kTooMany, false);

    // The number to guess next already counts the members about to be shown.
    v.newMembers = static_cast<float>(DrawInRange(program.random.Next(), v.growthLevel, 2));
    v.membership = v.membership + v.newMembers;
  }
}

}  // namespace

}  // namespace kal
