// Manna at the edges of its draws: a piece as far from the basket as its
// key polls can just make up, the second piece falling from row 1 through
// the first piece's message or beside it, the last piece in either of its
// two columns, and a game with every piece caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// The draw that leaves piece p in column 10 + 2k, as the game takes it.
int ColumnOf(RandomSource& r, int piece) { return DrawInRange(r.Next(), 22 - piece, 0) * 2 + 10; }

// The first state whose first two pieces fall in these columns.
std::uint32_t StateForPieces(int first, int second) {
  return FindState([&](RandomSource& r) {
    const int column = ColumnOf(r, 0);
    return column == first && ColumnOf(r, 1) == second;
  });
}

// The pieces a player who steps the basket toward every piece at every
// poll catches from the state `r` is at: a piece exactly when it lies
// within as many moves as it has polls (piece p starts on row p and polls
// 21 - p times).
std::vector<int> ChasedPieces(RandomSource& r) {
  std::vector<int> caught;
  int basket = 40;
  for (int p = 0; p < 21; ++p) {
    const int column = ColumnOf(r, p);
    const int moves = std::min(std::abs(column - basket) / 2, 21 - p);
    basket += column > basket ? 2 * moves : -2 * moves;
    if (basket == column) caught.push_back(p);
  }
  return caught;
}

// That player's key at a poll: one step toward the falling piece.
void Chase(Harness& h, const Event& e) {
  const MannaVars& m = h.program.vars.manna;
  if (e.kind != Event::Kind::Poll || m.piece >= 21) return;
  if (m.basketColumn < m.mannaColumn) h.platform.Type(">");
  if (m.basketColumn > m.mannaColumn) h.platform.Type("<");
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
// key at every one of them it is caught; one key short, it is missed. From
// column 52 to column 10 it would need 21: out of reach.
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

  // 6 moves from 40 to 52 and 15 keys that move nothing, then a "<" at
  // every poll of the second piece: the basket ends at 12.
  const Game tooFar =
      Play(StateForPieces(52, 10), std::string(6, '>') + std::string(15, 'x') + std::string(20, '<'));
  ASSERT_GE(tooFar.caughtPieces.size(), 1u);
  EXPECT_EQ(tooFar.caughtPieces[0], 0);
  EXPECT_TRUE(tooFar.caughtPieces.size() == 1 || tooFar.caughtPieces[1] != 1);
}

// The second piece starts on row 1, where the first one's message stands
// from column 33 to 46, and erases its own place when it moves on: inside
// the message (columns 34 to 46) that is one character of it.
TEST(MannaMessageEdges, SecondPieceBlanksOneCharacterOfTheMessageOnlyInsideIt) {
  struct Case {
    int column;
    const char* message;
  } cases[] = {
      {32, "YOU MISSED IT!"},
      {34, "Y U MISSED IT!"},
      {46, "YOU MISSED IT "},
      {48, "YOU MISSED IT!"},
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

// A player who moves the basket toward every piece at every poll: from
// every start the menu can give, the game catches just the pieces the
// reckoning of ChasedPieces says.
TEST(MannaReachEdges, ChasingPlayerCatchesExactlyThePiecesWithinReach) {
  int unreachable = 0;
  for (std::uint32_t low = 0; low < 256; ++low) {
    const std::uint32_t state = 0x805800 | low;
    RandomSource model;
    model.SetState(state);
    const std::vector<int> expected = ChasedPieces(model);
    unreachable += 21 - static_cast<int>(expected.size());
    Harness h;
    h.random.SetState(state);
    h.program.vars.manna.speed = 1;
    const MannaVars& m = h.program.vars.manna;
    std::vector<int> caught;
    h.platform.onEvent = [&](const Screen&, const Event& e) {
      if (e.kind == Event::Kind::Bell) caught.push_back(static_cast<int>(m.piece));
      Chase(h, e);
    };
    h.RunStep([&] { EXPECT_EQ(MannaReplay(h.program), ShellStep::PlayAgain); });
    ASSERT_EQ(caught, expected) << "start " << std::hex << state;
  }
  // Some starts do put a piece out of reach.
  EXPECT_GT(unreachable, 0);
}

// The first state whose last piece (the 21st draw) falls in `column`.
std::uint32_t StateForLastPiece(int column) {
  return FindState([&](RandomSource& r) {
    for (int p = 0; p < 20; ++p) r.Next();
    return ColumnOf(r, 20) == column;
  });
}

// The last piece has two columns left, 10 and 12, and one poll. With the
// basket parked at 12 it lands in the basket at 12 and beside it at 10,
// unless that one poll steps the basket over to 10. Its row 20 and row 21
// show where it fell: at 10 the "o" stands left of the basket's "U", at 12
// it covers the "U".
TEST(MannaLastPieceEdges, LastPieceFallsInColumnTenOrTwelve) {
  struct Case {
    int column;
    const char* lastKey;  // the last piece's only poll
    const char* row21;    // columns 8 to 14 while it lies landed
    bool caught;
  } cases[] = {
      {12, "", "    o  ", true},
      {10, "", "  o U  ", false},
      {10, "<", "  o    ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("last piece in column " + std::to_string(c.column) + " after key \"" + c.lastKey + "\"");
    Harness h;
    h.random.SetState(StateForLastPiece(c.column));
    h.program.vars.manna.speed = 1;
    const MannaVars& m = h.program.vars.manna;
    std::vector<int> caught;
    std::string row20;
    std::string row21;
    h.platform.onEvent = [&](const Screen& screen, const Event& e) {
      if (m.piece >= 21) return;
      if (e.kind == Event::Kind::Bell) caught.push_back(static_cast<int>(m.piece));
      if (e.kind == Event::Kind::Poll) {
        const Key key = m.piece < 20 ? (m.basketColumn > 12 ? "<" : "") : c.lastKey;
        if (!key.empty()) h.platform.Type(key);
      }
      if (e.kind != Event::Kind::Sleep || m.piece != 20) return;
      if (m.mannaRow == 20) row20 = screen.Row(21);
      if (m.mannaRow == 21) row21 = screen.Row(22);
    };
    h.RunStep([&] { EXPECT_EQ(MannaReplay(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(row20, std::string(c.column, ' ') + "o" + std::string(79 - c.column, ' '));
    ASSERT_EQ(row21.size(), 80u);
    EXPECT_EQ(row21.substr(8, 7), c.row21);
    EXPECT_EQ(!caught.empty() && caught.back() == 20, c.caught);
  }
}

// Every one of the 21 pieces can be caught, and the report then counts
// all 21; one piece out of reach leaves 20.
TEST(MannaReportEdges, ChasingPlayerCatchesAllTwentyOneOnlyWhenAllAreInReach) {
  struct Case {
    int catches;
    const char* report;
  } cases[] = {
      {21, "          YOU CAUGHT 21 PIECES OF MANNA OUT OF A POSSIBLE 21 PIECES"},
      {20, "          YOU CAUGHT 20 PIECES OF MANNA OUT OF A POSSIBLE 21 PIECES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catches);
    Harness h;
    h.random.SetState(
        FindState([&](RandomSource& r) { return static_cast<int>(ChasedPieces(r).size()) == c.catches; }));
    h.program.vars.manna.speed = 1;
    const MannaVars& m = h.program.vars.manna;
    h.platform.onEvent = [&](const Screen&, const Event& e) { Chase(h, e); };
    h.RunStep([&] { EXPECT_EQ(MannaReplay(h.program), ShellStep::PlayAgain); });
    EXPECT_EQ(h.platform.Bells(), c.catches);
    EXPECT_EQ(m.caught, c.catches);
    EXPECT_EQ(h.Text(8), "                                    GAME OVER");
    EXPECT_EQ(h.Text(10), c.report);
  }
}

}  // namespace
}  // namespace kal
