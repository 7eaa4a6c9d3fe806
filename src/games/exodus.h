// The variables of this game, kept in the program's one state struct.
#pragma once

#include <string>

namespace kal {

// The bands of Amorites stand in the shared Grid (1 on a band cell); the
// difficulty and the last battle roll live in the shared storage.
struct ExodusVars {
  float timesDrivenBack = 0;  // the fifth drive-back ends the game
  float israelitesRow = 0;
  float israelitesColumn = 0;
  float bandRow = 0;  // top-left corner of a band, or of cells a battle clears
  float bandColumn = 0;
  std::string moveKey;  // the key one poll took, upper-cased; empty for none
};

}  // namespace kal
