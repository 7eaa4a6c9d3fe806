// Manna at the edges of its draws: a piece as far from the basket as its
// key polls can just make up, and the second piece falling from row 1
// through the first piece's message or beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::FindState;
using test::Harness;
using Event = test::ScriptedPlatform::Event;

// The first state whose first two pieces fall in these columns.
std::uint32_t StateForPieces(int first, int second) {
  return FindState([&](RandomSource& r) {
    const int column = DrawInRange(r.Next(), 22, 0) * 2 + 10;
    return column == first && DrawInRange(r.Next(), 21, 0) * 2 + 10 == second;
  });
}

// A game at speed 1 from the replay entry with `keys` typed ahead, one
// taken per tick: the pieces caught, and row 1 during the second piece's
// second tick.
struct Game {
  std::vector<int> caughtPieces;
  std::string row1;
};
Game Play(std::uint32_t state, const std::string& keys) {
  Harness h;
  h.random.SetState(state);
  h.program.vars.manna.speed = 1;
  Game game;
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    const MannaVars& m = h.program.vars.manna;
    if (e.kind == Event::Kind::Bell) game.caughtPieces.push_back(static_cast<int>(m.piece));
    if (e.kind == Event::Kind::Sleep && m.piece == 1 && m.mannaRow == 2) game.row1 = screen.Row(2);
  };
  h.platform.TypeText(keys);
  h.RunStep([&] { MannaReplay(h.program); });
  return game;
}

// The first piece in column 10, the second in column 50: the second has 20
// polls to move the basket 40 columns, exactly as many as it needs. With a
// key at every one of them it is caught; one key short, it is missed.
TEST(MannaReachEdges, PieceAsFarAsThePollsAllowIsCaughtOnlyWithEveryKey) {
  const std::uint32_t state = StateForPieces(10, 50);
  // 21 polls for the first piece: 15 moves from 40 to 10, then 6 keys that
  // move nothing.
  const std::string toFirst = std::string(15, '<') + std::string(6, 'x');
  const Game every = Play(state, toFirst + std::string(20, '>'));
  ASSERT_GE(every.caughtPieces.size(), 2u);
  EXPECT_EQ(every.caughtPieces[0], 0);
  EXPECT_EQ(every.caughtPieces[1], 1);
  const Game oneShort = Play(state, toFirst + std::string(19, '>') + "x");
  ASSERT_GE(oneShort.caughtPieces.size(), 1u);
  EXPECT_EQ(oneShort.caughtPieces[0], 0);
  EXPECT_TRUE(oneShort.caughtPieces.size() == 1 || oneShort.caughtPieces[1] != 1);
}

// The second piece starts on row 1, where the first one's message stands
// from column 33 to 46, and erases its own place when it moves on: inside
// the message (columns 34 to 46) that is one character of it.
TEST(MannaMessageEdges, SecondPieceBlanksOneCharacterOfTheMessageOnlyInsideIt) {
  struct Case {
    int column;
    const char* message;
  } cases[] = {
      {32, "YOU MISSED IT!"}, {34, "Y U MISSED IT!"}, {46, "YOU MISSED IT "}, {48, "YOU MISSED IT!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("second piece in column " + std::to_string(c.column));
    // The first piece in column 10, far from the basket at 40: a miss.
    const Game game = Play(StateForPieces(10, c.column), "");
    ASSERT_EQ(game.row1.size(), 80u);
    EXPECT_EQ(game.row1.substr(33, 14), c.message);
    EXPECT_EQ(game.row1[c.column], ' ');
  }
}

}  // namespace
}  // namespace kal
