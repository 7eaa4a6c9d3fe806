// The program shell: the title screen and menu, dispatch into a game, the
// play-again question and the helpers every game uses. The flow is a small
// state machine; a game runs to its end and names the state that follows.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "console/random_source.h"
#include "shell/program_state.h"

namespace kal {

// What a running program consists of: its console, its random source (which
// the program-wide reset leaves alone) and its variables.
struct Program {
  Program(Console& c, RandomSource& r) : console(c), random(r) {}
  Console& console;
  RandomSource& random;
  ProgramState vars;
};

enum class ShellStep {
  TitleScreen,  // draw the title screen and menu
  KeyWait,      // the menu's blinking key wait
  FirstEntry,   // the chosen game with its title and instructions
  ReplayEntry,  // the same game again after "Y"
  PlayAgain,    // "DO YOU WANT TO PLAY AGAIN?"
  End,          // "0" at the menu
};

// A game entry runs until the game is over and returns where the flow goes
// on: PlayAgain, or TitleScreen for a game that returns to the menu itself.
using GameEntry = ShellStep (*)(Program&);
struct GameEntries {
  GameEntry first = nullptr;
  GameEntry replay = nullptr;
};
// Indexed by game number 1 to 9; a game without entries is not offered.
using GameTable = std::array<GameEntries, 10>;

// Runs the shell from the title screen until "0"; returns the exit status.
int RunShell(Program& program, const GameTable& games);

// Draws the title screen and menu; the key wait follows.
ShellStep GameMenu(Program& program);
// One pass after another until "0" or a game's digit; dispatches the game.
ShellStep MenuKeyWait(Program& program, const GameTable& games);
// Blinks the question until "Y" (the game's replay entry) or "N" (the menu).
ShellStep PlayAgainPrompt(Program& program);

// Places the cursor at (cursorRow, cursorColumn), or clears the screen when
// clearPending is 1.
void PositionCursor(Program& program);
// Waits pauseLength units, counting with loopCounter.
void Pause(Program& program);
// Counts loopCounter from 1 up to `length` and waits that many units.
void CountedPause(Program& program, float length);
// The asterisk frame on rows 1 to 5; leaves cursorRow 6, cursorColumn 77.
void DrawStarBorder(Program& program);
// Every variable of the program back to 0 or empty; screen, random source
// and waiting keys stay.
void ResetAll(Program& program);

// Sets cursorRow and cursorColumn and positions the cursor there.
void PositionCursorAt(Program& program, float row, float column);
// Sets cursorRow and cursorColumn, positions the cursor and prints the text.
void PrintAt(Program& program, float row, float column, std::string_view text, bool endLine);
// The same for a number in the number format.
void PrintNumberAt(Program& program, float row, float column, float value, bool endLine);
// Sets cursorRow and cursorColumn, positions the cursor and reads a typed
// number there with the numeric line input.
float ReadNumberAt(Program& program, float row, float column);

}  // namespace kal
