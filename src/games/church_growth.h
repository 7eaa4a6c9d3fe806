// The variables of this game, kept in the program's one state struct.
#pragma once

namespace kal {

// The church has no table of members: they exist only as "^" marks on the
// screen and as the number `membership`.
struct ChurchGrowthVars {
  float growthLevel = 0;    // difficulty 1 to 25; one higher at every replay
  float churchTries = 0;    // guesses made in this game
  float membership = 0;     // the number of members the player must guess
  float newMembers = 0;     // the starting membership, then the members just added
  float membersToDraw = 0;  // "^" marks to draw in the current pass
  float memberGuess = 0;    // the number entered as a guess
};

}  // namespace kal
