#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/game_entries.h"
#include "games/game_table.h"
#include "support/draws.h"
#include "support/harness.h"

namespace kal {
namespace {

using test::Harness;
using test::kMenuState;
using test::ScriptedPlatform;
using Event = ScriptedPlatform::Event;

// Where each of the 21 pieces falls from a given state of the random source,
// and the state the game leaves behind.
struct Fall {
  std::array<int, 21> columns{};
  std::uint32_t endState = 0;
};
Fall ExpectedFall(std::uint32_t state) {
  RandomSource random;
  random.SetState(state);
  Fall fall;
  for (int p = 0; p < 21; ++p) fall.columns[p] = DrawInRange(random.Next(), 22 - p, 0) * 2 + 10;
  fall.endState = random.State();
  return fall;
}

// What the screen and the game showed during one tick's wait.
struct Tick {
  int piece;
  int mannaRow;
  int mannaColumn;
  int basket;
  bool pieceShown;      // the "o" stands where the piece is
  bool rowAboveErased;  // the piece's previous place has been wiped
  std::string basketImage;
};

// A game run from the replay entry on the virtual clock. The player is a
// function asked at every poll for the key that arrives just then; ticks
// and bells are recorded.
class MannaGameTest : public ::testing::Test {
 protected:
  // Speed chosen so tick waits cannot be mistaken for the bell's wait.
  static constexpr float kSpeed = 3;

  using Player = std::function<Key(const MannaVars&)>;

  void Watch(Player player) {
    h.platform.onEvent = [this, player](const Screen& screen, const Event& e) {
      const MannaVars& m = h.program.vars.manna;
      if (m.piece >= 21) return;
      if (e.kind == Event::Kind::Poll) {
        ++polls[static_cast<int>(m.piece)];
        if (player) {
          Key key = player(m);
          if (!key.empty()) h.platform.Type(key);
        }
      }
      if (e.kind == Event::Kind::Bell) {
        bellPieces.push_back(static_cast<int>(m.piece));
        bellRow1.push_back(screen.Row(2));  // Screen rows count from 1
      }
      if (e.kind == Event::Kind::Sleep && e.units == kSpeed) {
        // 0-based row where the piece is shown; Screen counts from 1.
        const int row = m.mannaRow == 0 ? 1 : static_cast<int>(m.mannaRow);
        const int column = static_cast<int>(m.mannaColumn);
        const int basket = static_cast<int>(m.basketColumn);
        const bool erased = m.mannaRow - 1 < std::max(m.piece, 2.0f) || screen.Cell(row, column + 1) == ' ';
        ticks.push_back({static_cast<int>(m.piece), static_cast<int>(m.mannaRow), column, basket,
                         screen.Cell(row + 1, column + 1) == 'o', erased,
                         screen.Row(22).substr(basket - 2, 5)});
        screens.push_back(screen.Dump());
        if (onTick) onTick(ticks.back());
      }
    };
  }

  void PlayReplay() {
    h.program.vars.manna.speed = kSpeed;
    start = h.random.State();
    h.RunStep([&] { step = MannaReplay(h.program); });
  }

  std::vector<Tick> TicksOf(int piece) const {
    std::vector<Tick> out;
    for (const Tick& t : ticks)
      if (t.piece == piece) out.push_back(t);
    return out;
  }

  Harness h;
  std::uint32_t start = 0;
  ShellStep step = ShellStep::End;
  std::vector<Tick> ticks;
  std::vector<std::string> screens;
  std::array<int, 21> polls{};
  std::vector<int> bellPieces;
  std::vector<std::string> bellRow1;
  std::function<void(const Tick&)> onTick;
};

// Moves the basket one step toward `target` at this poll.
Key Toward(const MannaVars& m, float target) {
  if (m.basketColumn < target) return ">";
  if (m.basketColumn > target) return "<";
  return "";
}

TEST(MannaFirstEntryTest, ShowsInstructionsAndAsksForTheSpeed) {
  Harness h;
  h.platform.TypeAt(0, "2");
  h.Run(AllGames());
  EXPECT_EQ(h.Text(3), " **                          MANNA FROM HEAVEN                               **");
  EXPECT_EQ(h.Text(7), " TRY TO CATCH AS MUCH MANNA AS POSSIBLE BY MOVING YOUR BASKET LEFT (<) OR RIGHT");
  EXPECT_EQ(h.Text(8), " (>). WHEN THE SUN SETS THE SABBATH WILL BEGIN AND THE GAME WILL END.");
  EXPECT_EQ(h.Text(9), "INPUT GAME SPEED (1 IS HARD 1000 IS EASY)");
  EXPECT_EQ(h.Text(10), "?");
  EXPECT_EQ(h.console.screen().CursorRow(), 11);
  EXPECT_EQ(h.console.screen().CursorColumn(), 3);
}

TEST(MannaFirstEntryTest, SpeedIsKeptBetweenOneAndAThousand) {
  struct Case {
    std::string typed;
    float speed;
    double tickUnits;  // a fractional speed waits only its whole units
  };
  const Case cases[] = {
      {"0", 1, 1}, {"-7", 1, 1}, {"2.5", 2.5f, 2}, {"1000", 1000, 1000}, {"5000", 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Harness h;
    h.platform.TypeText(c.typed + "\r");
    h.platform.EndAt(0.5);  // the first tick's wait ends the run
    h.RunStep([&] { MannaGame(h.program); });
    EXPECT_EQ(h.program.vars.manna.speed, c.speed);
    double firstSleep = -1;
    for (const Event& e : h.platform.Events())
      if (e.kind == Event::Kind::Sleep) {
        firstSleep = e.units;
        break;
      }
    EXPECT_EQ(firstSleep, c.tickUnits);
  }
}

TEST_F(MannaGameTest, PieceStandsOnTheScreenDuringEveryTickWait) {
  Watch(nullptr);
  PlayReplay();
  EXPECT_EQ(step, ShellStep::PlayAgain);
  // 22 ticks for piece 0, 22 - p for the others: one wait each.
  ASSERT_EQ(ticks.size(), 252u);
  for (const Tick& t : ticks) {
    SCOPED_TRACE("piece " + std::to_string(t.piece) + " row " + std::to_string(t.mannaRow));
    EXPECT_TRUE(t.pieceShown);
    EXPECT_TRUE(t.rowAboveErased);
  }
  for (int p = 0; p < 21; ++p) {
    EXPECT_EQ(static_cast<int>(TicksOf(p).size()), p == 0 ? 22 : 22 - p) << "piece " << p;
    EXPECT_EQ(polls[p], 21 - p) << "piece " << p;
  }
  // Piece 0 waits twice on row 1 (rows 0 and 1 are both shown there).
  const std::vector<Tick> first = TicksOf(0);
  EXPECT_EQ(first[0].mannaRow, 0);
  EXPECT_EQ(first[1].mannaRow, 1);
  EXPECT_EQ(h.random.State(), ExpectedFall(start).endState);
}

TEST_F(MannaGameTest, ScenerySinksOneRowPerPiece) {
  Watch(nullptr);
  // The first tick of every piece shows the scenery its landing left.
  onTick = [&](const Tick& t) {
    if (t.mannaRow != t.piece) return;
    const std::string& dump = screens.back();
    auto row = [&](int r) { return dump.substr(static_cast<size_t>(r) * 81, 80); };
    const int p = t.piece;
    SCOPED_TRACE("piece " + std::to_string(p));
    EXPECT_EQ(row(22).substr(0, 78), std::string(77, '-') + " ");
    if (p >= 2) {
      EXPECT_EQ(row(p - 1).substr(1, 76), std::string(76, '-'));
    }
    // Nothing is left above the dash line: no older dash line, no older sun
    // (row 1 holds the landing messages).
    for (int r = 0; r <= p - 2; ++r) {
      if (r != 1) {
        EXPECT_EQ(row(r).substr(1, 76), std::string(76, ' ')) << "row " << r;
      }
    }
    if (p < 2) {
      EXPECT_EQ(row(0).substr(1, 76), std::string(76, ' '));
    }
    // The sun fills rows p + 1 to p + 3 and sinks behind the ground.
    const char* sun[] = {"\\|/", "-O-", "/|\\"};
    EXPECT_EQ(row(p).substr(74, 3), "   ");
    for (int i = 0; i < 3 && p + 1 + i <= 22; ++i) {
      const int r = p + 1 + i;
      EXPECT_EQ(row(r).substr(74, 3), r <= 21 ? sun[i] : "---") << "row " << r;
    }
  };
  PlayReplay();
  EXPECT_EQ(step, ShellStep::PlayAgain);
}

TEST_F(MannaGameTest, ScriptedGameCatchesMissesAndKeepsTheBasketInBounds) {
  const Fall fall = ExpectedFall(h.random.State());
  const float lastColumn = static_cast<float>(fall.columns[20]);
  Watch([&](const MannaVars& m) -> Key {
    const int p = static_cast<int>(m.piece);
    const bool odd = static_cast<int>(m.mannaRow) % 2 == 1;
    if (p <= 2) return Toward(m, m.mannaColumn);      // catch
    if (p == 3) return Toward(m, m.mannaColumn + 2);  // two columns beside
    if (p <= 5) return odd ? "<" : ",";               // into the left edge
    if (p <= 8) return odd ? ">" : ".";               // into the right edge
    if (p == 9) {                                     // keys that move nothing
      const Key others[] = {"A", "u", ExtendedKey(scan::kLeft), ExtendedKey(scan::kRight), "0", " "};
      return others[static_cast<int>(m.mannaRow) % 6];
    }
    if (p == 10 && m.mannaRow == 10) return "";  // the landing key of piece 9 waits here
    if (p < 20) return Toward(m, lastColumn + 2);
    return "<";  // the last piece's only poll
  });
  // A key pressed while piece 9 lands is left for piece 10's first tick.
  onTick = [&](const Tick& t) {
    if (t.piece == 9 && t.mannaRow == 21) h.platform.Type("<");
  };
  PlayReplay();
  ASSERT_EQ(step, ShellStep::PlayAgain);

  // The pieces fall where the draws put them, one draw per piece.
  for (int p = 0; p < 21; ++p) EXPECT_EQ(TicksOf(p).front().mannaColumn, fall.columns[p]) << p;
  EXPECT_TRUE(fall.columns[20] == 10 || fall.columns[20] == 12);

  // Every wait shows the basket where it stands; it never leaves 2 to 70.
  for (const Tick& t : ticks) {
    EXPECT_GE(t.basket, 2);
    EXPECT_LE(t.basket, 70);
    if (t.mannaRow != 21) {
      EXPECT_EQ(t.basketImage, "  U  ") << t.piece << "/" << t.mannaRow;
    }
  }
  auto landing = [&](int p) { return TicksOf(p).back(); };
  EXPECT_EQ(landing(0).basket, landing(0).mannaColumn);
  EXPECT_EQ(landing(3).basket, landing(3).mannaColumn + 2);
  // Each tick of pieces 4 to 8 takes one key and moves by one step, except
  // where an edge stops it.
  for (size_t i = 1; i < ticks.size(); ++i) {
    const Tick& t = ticks[i];
    if (t.piece < 4 || t.piece > 8 || t.mannaRow == 21) continue;
    const int step = t.piece <= 5 ? -2 : 2;
    EXPECT_EQ(t.basket, std::clamp(ticks[i - 1].basket + step, 2, 70)) << t.piece << "/" << t.mannaRow;
  }
  EXPECT_EQ(landing(5).basket, 2);
  EXPECT_EQ(landing(8).basket, 70);
  for (const Tick& t : TicksOf(9)) EXPECT_EQ(t.basket, 70);
  EXPECT_EQ(TicksOf(10).front().basket, 68);
  EXPECT_EQ(polls[20], 1);
  EXPECT_EQ(landing(20).basket, landing(20).mannaColumn);

  // Exactly the pieces that land in the basket's column are caught.
  std::vector<int> expectedCatches;
  for (int p = 0; p < 21; ++p)
    if (landing(p).basket == landing(p).mannaColumn) expectedCatches.push_back(p);
  EXPECT_EQ(bellPieces, expectedCatches);
  ASSERT_FALSE(bellRow1.empty());
  EXPECT_EQ(bellRow1[0].substr(33, 14), "YOU CAUGHT IT!");
  // The miss of piece 3 stands on row 1 while piece 4 falls.
  for (size_t i = 0; i < ticks.size(); ++i) {
    if (ticks[i].piece == 4 && ticks[i].mannaRow == 4) {
      EXPECT_EQ(screens[i].substr(81 + 33, 14), "YOU MISSED IT!");
    }
  }

  const int caught = static_cast<int>(expectedCatches.size());
  EXPECT_EQ(h.program.vars.manna.caught, caught);
  EXPECT_EQ(h.Text(8), "                                    GAME OVER");
  EXPECT_EQ(h.Text(9), "");
  EXPECT_EQ(h.Text(10), "          YOU CAUGHT " + std::to_string(caught) +
                            " PIECES OF MANNA OUT OF A POSSIBLE 21 PIECES");
}

TEST_F(MannaGameTest, KeysTypedAheadAreTakenOnePerTick) {
  Watch(nullptr);
  h.platform.TypeText(">>>>>");
  PlayReplay();
  const std::vector<Tick> first = TicksOf(0);
  const int expected[] = {42, 44, 46, 48, 50, 50, 50};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(first[i].basket, expected[i]) << "tick " << i;
}

TEST_F(MannaGameTest, OneCaughtPieceIsReportedInTheSingular) {
  struct Case {
    int chased;  // pieces chased before the basket goes to the right edge
    std::string report;
  };
  const Case cases[] = {
      {0, "          YOU CAUGHT 0 PIECES OF MANNA OUT OF A POSSIBLE 21 PIECES"},
      {1, "          YOU CAUGHT 1 PIECE OF MANNA OUT OF A POSSIBLE 21 PIECES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chased);
    Harness game;
    game.program.vars.manna.speed = kSpeed;
    game.platform.onEvent = [&](const Screen&, const Event& e) {
      const MannaVars& m = game.program.vars.manna;
      if (e.kind != Event::Kind::Poll || m.piece >= 21) return;
      Key key = m.piece < c.chased ? Toward(m, m.mannaColumn) : Key(">");
      if (!key.empty()) game.platform.Type(key);
    };
    game.RunStep([&] { MannaReplay(game.program); });
    EXPECT_EQ(game.Text(10), c.report);
    EXPECT_EQ(game.platform.Bells(), c.chased);
  }
}

TEST(MannaReplayTest, ReplayKeepsTheSpeedAndContinuesTheDraws) {
  Harness h;
  h.platform.TypeAt(0, "2");
  h.platform.TypeTextAt(0, "4\r");
  int games = 0;
  int questions = 0;
  float caughtInFirst = -1;
  float caughtBefore = -1;
  std::vector<std::vector<int>> columns(3);
  h.platform.onEvent = [&](const Screen& screen, const Event& e) {
    const MannaVars& m = h.program.vars.manna;
    if (e.kind == Event::Kind::Sleep && e.units == 2500) {
      // "Y" after the first game, "N" and "0" after the second.
      h.platform.TypeText(++questions == 1 ? "Y" : "N0");
    }
    // The first game is played for catches, the replay without keys.
    if (e.kind == Event::Kind::Poll && games == 1 && questions == 0 && m.piece < 21) {
      Key key = Toward(m, m.mannaColumn);
      if (!key.empty()) h.platform.Type(key);
    }
    if (e.kind == Event::Kind::Sleep && e.units == 4 && m.mannaRow == m.piece) {
      if (m.piece == 0) ++games;
      if (games == 1 && m.piece == 20) caughtInFirst = m.caught;
      if (games == 2 && m.piece == 0) {
        caughtBefore = m.caught;
        EXPECT_EQ(m.basketColumn, 40);
        EXPECT_EQ(screen.Row(2).substr(0, 10), std::string(10, ' ')) << "no star border on a replay";
      }
      columns[games].push_back(static_cast<int>(m.mannaColumn));
    }
  };
  Harness::Result result = h.Run(AllGames());
  EXPECT_EQ(result.ending, Harness::Ending::Exited);
  EXPECT_EQ(result.status, 0);
  // The replay went straight into the game: the "N" and "0" meant for the
  // second question were not taken as a speed.
  EXPECT_EQ(games, 2);
  EXPECT_GT(caughtInFirst, 0);
  EXPECT_EQ(caughtBefore, 0);
  const Fall first = ExpectedFall(kMenuState);
  const Fall second = ExpectedFall(first.endState);
  EXPECT_EQ(columns[1], std::vector<int>(first.columns.begin(), first.columns.end()));
  EXPECT_EQ(columns[2], std::vector<int>(second.columns.begin(), second.columns.end()));
  EXPECT_EQ(h.Text(3).find("KALVENTORIUMSPLENDAX"), 28u);
}

}  // namespace
}  // namespace kal
