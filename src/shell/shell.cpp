#include "shell/shell.h"

#include <cstdint>
#include <string>

#include "console/hot.h"
#include "console/nearest.h"

namespace kal {

namespace {

// The credit lines stand on rows 20 to 22 from columns 22, 29 and 23.
constexpr std::string_view kCreditLines[] = {
    "NINE GAMES FROM THE BIBLE FOR ONE PLAYER",
    "PLAYED AT THE KEYBOARD",
    "PRESS A DIGIT TO CHOOSE, 0 TO LEAVE",
};

constexpr std::string_view kMenuLeft[] = {
    "1  NOAH'S ARK", "2  MANNA FROM HEAVEN", "3  THE QUAIL GAME", "4  MOSES' ROD", "5  THE EXODUS GAME",
};
constexpr std::string_view kMenuRight[] = {
    "6  DANIEL AND THE LIONS", "7  HEAVENLY MANSIONS", "8  THE CHURCH GROWTH GAME",
    "9  THE RAPTURE GAME",     "0  EXIT TO SYSTEM",
};

// The blinking texts and the blanks that put them out, made once: a blink
// then costs no work but its printing.
const std::string kMenuPromptBlank(24, ' ');
// The blanks around the text make it 77 columns wide, so printing it from column 0 also wipes
// whatever a game left on that row.
const std::string kPlayAgainQuestion = std::string(26, ' ') + "DO YOU WANT TO PLAY AGAIN?" + std::string(25, ' ');
const std::string kPlayAgainBlank(59, ' ');

// "7" has code 55 and gives 7, but "A" (65) gives 17: the result is not limited to game numbers,
// so MenuKeyWait checks the range.
int GameNumber(const std::string& key) { return CharCode(key) - 48; }

}  // namespace

KAL_HOT void PositionCursor(Program& program) {
  ShellState& s = program.vars.shell;
  if (s.clearPending == 1) {
    program.console.ClearScreen();
    s.clearPending = 0;
    return;
  }
  if (s.cursorRow < 0) s.cursorRow = 0;
  program.console.screen().MoveCursor(Nearest(s.cursorRow + 1), Nearest(s.cursorColumn + 1),
                                      "PositionCursor");
}

KAL_HOT void CountedPause(Program& program, float length) {
  // The count runs 1, 2, 3 ... in single precision while it is no more
  // than `length`, a whole unit of waiting for every step: as many units
  // as whole ones fit in the length, the counter left one past them. Told
  // at once rather than counted, so the blinking menu wakes to no loop;
  // every step is exact, as the pauses are all far below 2^24.
  const float units = !(length >= 1)          ? 0.0f
                      : length < 16777216.0f ? static_cast<float>(static_cast<std::int32_t>(length))
                                             : length;
  program.vars.shell.loopCounter = units + 1.0f;
  if (units > 0) program.console.Sleep(units);
}

KAL_HOT void Pause(Program& program) { CountedPause(program, program.vars.shell.pauseLength); }

// Callers use up any pending clear first; otherwise the first positioning would clear instead of
// moving. The stars fill columns 1 to 76, and the right-hand pairs add 77 and 78.
void DrawStarBorder(Program& program) {
  ShellState& s = program.vars.shell;
  const std::string stars(76, '*');
  s.cursorColumn = 1;
  s.cursorRow = 1;
  PositionCursor(program);
  program.console.PrintText(stars, true);
  s.cursorRow = 5;
  PositionCursor(program);
  program.console.PrintText(stars, true);
  for (s.cursorRow = 1; s.cursorRow <= 5; s.cursorRow = s.cursorRow + 1) {
    s.cursorColumn = 1;
    PositionCursor(program);
    program.console.PrintText("**", true);
    s.cursorColumn = 77;
    PositionCursor(program);
    program.console.PrintText("**", true);
  }
  // The loop leaves cursorRow at 6, one past the frame, where games go on.
}

// This empties the shell's fields too, so a game that ends with it must restore menuKey before
// PlayAgainPrompt reads it. The console and random source lie outside vars and are not replaced.
void ResetAll(Program& program) { program.vars = ProgramState{}; }

void PositionCursorAt(Program& program, float row, float column) {
  program.vars.shell.cursorRow = row;
  program.vars.shell.cursorColumn = column;
  PositionCursor(program);
}

void PrintAt(Program& program, float row, float column, std::string_view text, bool endLine) {
  PositionCursorAt(program, row, column);
  program.console.PrintText(text, endLine);
}

void PrintNumberAt(Program& program, float row, float column, float value, bool endLine) {
  PositionCursorAt(program, row, column);
  program.console.PrintNumber(value, endLine);
}

float ReadNumberAt(Program& program, float row, float column) {
  PositionCursorAt(program, row, column);
  return program.console.ReadNumber();
}

ShellStep GameMenu(Program& program) {
  ShellState& s = program.vars.shell;
  Console& console = program.console;
  s.clearPending = 1;
  PositionCursor(program);
  PrintAt(program, 3, 28, "KALVENTORIUMSPLENDAX", true);
  PrintAt(program, 20, 22, kCreditLines[0], true);
  console.TabTo(30);
  console.PrintText(kCreditLines[1], true);
  console.TabTo(24);
  console.PrintText(kCreditLines[2], true);
  DrawStarBorder(program);
  s.cursorColumn = 8;
  for (int i = 0; i < 5; ++i) {
    s.cursorRow = 8 + 2 * i;
    PositionCursor(program);
    console.PrintText(kMenuLeft[i], true);
  }
  s.cursorColumn = 46;
  for (int i = 0; i < 5; ++i) {
    s.cursorRow = 8 + 2 * i;
    PositionCursor(program);
    console.PrintText(kMenuRight[i], true);
  }
  // MenuKeyWait sets only the row of its prompt and relies on this column.
  s.cursorColumn = 24;
  return ShellStep::KeyWait;
}

KAL_HOT ShellStep MenuKeyWait(Program& program, const GameTable& games) {
  ShellState& s = program.vars.shell;
  Console& console = program.console;
  for (;;) {
    s.menuKey = UpperCase(console.PollKey());
    s.pauseLength = 200;
    Pause(program);
    s.cursorRow = 18;
    PositionCursor(program);
    console.PrintText("INPUT GAME CHOICE NUMBER", true);
    program.random.Reseed(99);
    Pause(program);
    PositionCursor(program);
    console.PrintText(kMenuPromptBlank, true);
    Pause(program);
    if (s.menuKey.empty()) continue;
    if (s.menuKey == "0") return ShellStep::End;
    s.choiceNumber = static_cast<float>(GameNumber(s.menuKey));
    if (s.choiceNumber < 1 || s.choiceNumber > 9) continue;
    // A game not built into this program is dropped like any invalid key.
    if (games[static_cast<int>(s.choiceNumber)].first == nullptr) continue;
    s.clearPending = 1;
    PositionCursor(program);
    DrawStarBorder(program);
    return ShellStep::FirstEntry;
  }
}

ShellStep PlayAgainPrompt(Program& program) {
  ShellState& s = program.vars.shell;
  Console& console = program.console;
  s.pauseLength = 2500;
  Pause(program);
  for (;;) {
    s.cursorRow = 22;
    s.cursorColumn = 0;
    PositionCursor(program);
    console.PrintText(kPlayAgainQuestion, true);
    s.pauseLength = 200;
    // Games may overwrite choiceNumber, as the rapture game does with its guess's cell code, so it
    // is derived again from menuKey before RunShell uses it as an index.
    s.choiceNumber = static_cast<float>(GameNumber(s.menuKey));
    Pause(program);
    PositionCursor(program);
    console.PrintText(kPlayAgainBlank, true);
    Pause(program);
    s.answerKey = UpperCase(console.PollKey());
    if (s.answerKey == "Y") {
      s.clearPending = 1;
      PositionCursor(program);
      return ShellStep::ReplayEntry;
    }
    if (s.answerKey == "N") return ShellStep::TitleScreen;
  }
}

int RunShell(Program& program, const GameTable& games) {
  ShellStep step = ShellStep::TitleScreen;
  for (;;) {
    // Evaluated only when a game step calls it, because during the play-again step choiceNumber
    // may still hold a game's scratch value.
    const auto game = [&]() -> const GameEntries& {
      return games[static_cast<int>(program.vars.shell.choiceNumber)];
    };
    switch (step) {
      case ShellStep::TitleScreen: step = GameMenu(program); break;
      case ShellStep::KeyWait: step = MenuKeyWait(program, games); break;
      // No null check is needed here: MenuKeyWait has already turned away games without a first
      // entry.
      case ShellStep::FirstEntry: step = game().first(program); break;
      case ShellStep::ReplayEntry:
        // A menu key that names no game cannot be replayed; the menu is
        // the safe place to go on from.
        step = game().replay ? game().replay(program) : ShellStep::TitleScreen;
        break;
      case ShellStep::PlayAgain: step = PlayAgainPrompt(program); break;
      case ShellStep::End: return 0;
    }
  }
}

}  // namespace kal
