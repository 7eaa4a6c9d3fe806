// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

// A place on the field is also one number, its cell code row x 75 + column.
// The cell code of the guess lives in the shell's choiceNumber.
struct RaptureVars {
  float opportunities = 0;    // accepted guesses in this game, right and wrong
  float witnessed = 0;        // persons located in this game
  float missesOnPerson = 0;   // wrong guesses on the current person; at 2 it moves
  float newPersonRow = 0;     // place drawn for the next person: rows 1 to 18
  float newPersonColumn = 0;  // and columns 1 to 74
  float personRow = 0;        // place of the current person (the previous one
  float personColumn = 0;     // while the next is being drawn)
  float personCell = 0;       // cell code of the current person
  float shapeKind = 0;        // kind of the scenery shape being drawn, 0 to 4
  std::string guessKey;       // key polled for the row letter, upper-cased
  float guessRow = 0;         // row named by the letter: "A" is 1, "S" is 19
  float guessColumn = 0;      // column entered as the number, 1 to 75
  float raptureDraw = 0;      // drawn after every miss; 1 can bring the rapture
};

}  // namespace kal
