// The variables of this game, kept in the program's one state struct.
#pragma once

namespace kal {

struct NoahsArkVars {};

}  // namespace kal
