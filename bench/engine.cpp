#include "engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "games/game_table.h"
#include "shell/shell.h"
#include "support/scripted_platform.h"

namespace kal::bench {

namespace {

using test::ScriptedPlatform;
using test::ScriptEnd;

constexpr const char* kGameNames[] = {
    "",       "Noah's ark", "Manna",    "Quail",         "Moses' rod",
    "Exodus", "Daniel",     "Mansions", "Church growth", "Rapture",
};

// Whole games in one run of the program, from the menu back to "0".
constexpr long kGamesPerRun = 10;

// A player who answers every question the same way, so that each game is
// played to its end: the menu digit, then per game a fixed way of playing,
// "Y" at the play-again question until the run's games are done, then "N"
// and "0". It types one key whenever the program waits for one, and at the
// polls where a key is wanted (the menu, the play-again question, Exodus).
class Player {
 public:
  Player(int game, Program& program, ScriptedPlatform& platform)
      : game_(game), program_(program), platform_(platform) {}

  void OnEvent(const Screen& screen, const ScriptedPlatform::Event& event) {
    using Kind = ScriptedPlatform::Event::Kind;
    switch (event.kind) {
      case Kind::Sleep:
        // The question is shown for one pause, then blanked for another;
        // the poll after them is the one that takes the answer.
        if (Row(screen, 22).find("DO YOU WANT TO PLAY AGAIN?") != std::string::npos) playAgain_ = true;
        break;
      case Kind::Poll:
        if (playAgain_) {
          playAgain_ = false;
          ++finished_;
          Press(finished_ < kGamesPerRun ? "Y" : "N");
          NewGame();
        } else if (Row(screen, 16).find("0  EXIT TO SYSTEM") != std::string::npos) {
          Press(finished_ < kGamesPerRun ? std::to_string(game_) : "0");
          NewGame();
        } else if (game_ == 5) {
          // Exodus: battle at every poll until the fifth defeat ends it.
          Press("X");
        }
        break;
      case Kind::Wait:
        if (pending_.empty()) pending_ = Answer(screen);
        // Nothing to answer: the wait ends the script and the run fails.
        if (pending_.empty()) break;
        Press(pending_.substr(0, 1));
        pending_.erase(0, 1);
        break;
      case Kind::Bell: break;
    }
  }

  long Finished() const { return finished_; }
  long Keys() const { return keys_; }

 private:
  static std::string Row(const Screen& screen, int row) { return screen.Row(row + 1); }
  static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

  void Press(const std::string& key) {
    platform_.Type(key);
    ++keys_;
  }

  void NewGame() {
    pending_.clear();
    quailCell_ = 0;
  }

  // The keys that answer the question the program waits on, by the game's
  // screen: a line for the numeric input ends with Enter.
  std::string Answer(const Screen& screen) {
    const ProgramState& vars = program_.vars;
    switch (game_) {
      case 1: return Has(Row(screen, 13), "ENTER YOUR SECOND GUESS") ? "7\r" : "3\r";
      case 2: return "1\r";  // the fastest speed; the basket never moves
      case 3: {
        if (Has(Row(screen, 20), "ARE YOU READY TO BEGIN GAME?")) return "Y";
        // Every spot in turn, A1 to A0, then B1 and so on, until all are found.
        if (quailCell_ >= 260) return "";
        const int cell = quailCell_++;
        return std::string(1, static_cast<char>('A' + cell / 10)) + "1234567890"[cell % 10];
      }
      case 4:
        // Difficulty 5, then the rod stays put until the 201st move ends it.
        return Has(Row(screen, 22), "WHICH DIRECTION?") ? "5" : "5\r";
      case 5: return "25\r";
      case 6:
        if (Has(Row(screen, 20), "TELL DANIEL WHICH WAY TO MOVE")) return "5";
        // A game of the den is over when its tally stands under it.
        if (Row(screen, 21).rfind("SO FAR YOU HAVE WON", 0) == 0) {
          ++finished_;
          return finished_ < kGamesPerRun ? "Y" : "N";
        }
        return "Y";
      case 7: {
        const std::string prompt = Row(screen, 21);
        if (!Has(prompt, "WHICH DIRECTION:") || Has(prompt, "ARE YOU READY")) return "Y";
        return MansionsStep(vars);
      }
      case 8:
        if (!Has(Row(screen, 21), "GUESS THE NUMBER OF MEMBERS")) return "1\r";
        // One guess too few, then the membership itself.
        if (vars.churchGrowth.churchTries == 0) return "0\r";
        return Number(vars.churchGrowth.membership) + "\r";
      case 9:
        if (Has(Row(screen, 13), "ENTER 'Y' WHEN READY TO BEGIN")) return "Y";
        return "A1\r";  // always the same spot, so the rapture comes
      default: return "";
    }
  }

  // Mansions: through an open door, the one that leads nearest the apostle.
  static std::string MansionsStep(const ProgramState& vars) {
    const float plan = vars.mansions.doorPlan;
    const float here = vars.mansions.mansionNumber;
    const float apostle = vars.shared.difficulty;
    struct Door {
      const char* key;
      float step;
      bool open;
    };
    const Door doors[] = {
        {"S", 10, plan < 2},
        {"N", -10, plan == 0 || plan == 3},
        {"E", 1, plan > 1},
        {"W", -1, plan == 1 || plan == 2},
    };
    const Door* best = nullptr;
    for (const Door& door : doors) {
      if (!door.open) continue;
      if (best == nullptr || std::fabs(apostle - here - door.step) < std::fabs(apostle - here - best->step)) {
        best = &door;
      }
    }
    return best != nullptr ? best->key : "S";
  }

  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
  }

  int game_;
  Program& program_;
  ScriptedPlatform& platform_;
  bool playAgain_ = false;
  long finished_ = 0;
  long keys_ = 0;
  std::string pending_;
  int quailCell_ = 0;
};

// One run of the whole program with a player of `game`; false when the
// player got stuck or the program ended in an error.
bool PlayRun(int game, EngineFigure& figure) {
  ScriptedPlatform platform;
  Console console{platform};
  RandomSource random;
  Program program{console, random};
  Player player(game, program, platform);
  platform.EndAt(1e12);
  platform.onEvent = [&](const Screen& screen, const ScriptedPlatform::Event& event) {
    player.OnEvent(screen, event);
  };
  try {
    RunShell(program, AllGames());
  } catch (const ScriptEnd&) {
    figure.failure = "the player found no answer at:\n" + console.screen().Dump();
  } catch (const ProgramEnd& end) {
    figure.failure =
        "the program ended with status " + std::to_string(end.status) + " at:\n" + console.screen().Dump();
  }
  figure.games += player.Finished();
  figure.keys += player.Keys();
  return figure.failure.empty();
}

}  // namespace

std::vector<EngineFigure> MeasureEngine(double secondsPerGame) {
  std::vector<EngineFigure> figures;
  for (int game = 1; game <= 9; ++game) {
    EngineFigure figure;
    figure.game = game;
    figure.name = kGameNames[game];
    const auto start = std::chrono::steady_clock::now();
    do {
      if (!PlayRun(game, figure)) break;
      figure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (figure.seconds < secondsPerGame);
    figure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.push_back(figure);
  }
  return figures;
}

}  // namespace kal::bench
