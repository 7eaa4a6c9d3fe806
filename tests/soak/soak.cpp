// The soak: the whole program on a virtual clock for millions of keys, the
// keys weighted towards those each prompt takes, so that all nine games are
// played to their end again and again. It fails on a fatal error, on the
// cursor or a character the program never prints on the screen, and on a
// game that stops making progress: too many keys without a game starting
// or ending, too many keys that leave the screen as it was, a long stretch
// of virtual time without a key taken, a poll loop that lets no time pass,
// or a minute of real time without the program asking the platform for
// anything.
//
// Usage: soak [--keys N] [--seed S]. The run is determined by its seed, so
// the two numbers a failure prints reproduce it.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "games/game_table.h"
#include "shell/shell.h"

namespace kal::soak {
namespace {

// Limits past which the program counts as stuck. Each is far beyond what a
// game needs with the keys below: the longest game is a quail hunt of a few
// hundred keys, the longest quiet spell the play-again pause or Moses' 80
// bells of water, a few thousand units.
constexpr long kMostKeysWithoutGameEvent = 200000;
constexpr long kMostKeysOnOneScreen = 5000;
constexpr double kLongestWithoutKey = 1e6;
constexpr long kMostPollsWithoutTime = 100000;
constexpr int kHangSeconds = 60;

constexpr const char* kGameNames[] = {
    "",
    "Noah's ark",
    "Manna",
    "Quail",
    "Moses' rod",
    "Exodus",
    "Daniel",
    "Mansions",
    "Church growth",
    "Rapture",
};

// Why a soak fails.
struct Failure {
  std::string why;
};
// Every key asked for has been fed.
struct Done {};

Key K(char c) { return Key(1, c); }

// The key as a reproducer shows it: printable characters as themselves,
// the rest by their codes.
std::string ShowKey(const Key& key) {
  if (IsExtended(key)) return "<0," + std::to_string(ScanCode(key)) + ">";
  const unsigned char c = static_cast<unsigned char>(key[0]);
  if (c >= 33 && c <= 126 && c != '<' && c != '>') return std::string(1, static_cast<char>(c));
  return "<" + std::to_string(c) + ">";
}

// Where the program is, as far as the keys it is fed are concerned.
enum class Place { Menu, Game, PlayAgain };

class Soak;
Soak* g_soak = nullptr;  // the game table's entries are plain function pointers

class Soak final : public Platform {
 public:
  struct GameCount {
    long firstEntries = 0;
    long replays = 0;
    long finished = 0;
  };

  Soak(long keys, std::uint64_t seed) : target_(keys), seed_(seed), random_(seed) {}

  // Runs programs one after another until every key has been fed.
  void Run();
  ShellStep Play(int game, GameEntry entry, Program& program, bool replay);
  void Report(double seconds) const;
  bool EveryGameFinished() const;
  void ReportFailure(const std::string& why) const;
  std::uint64_t Activity() const { return activity_.load(std::memory_order_relaxed); }

  void Show(const Screen& screen) override;
  Key TakeKey() override;
  Key WaitKey() override;
  void Sleep(double units) override;
  void Bell() override { Touch(); }
  // The console asks for a break just before it shows the screen and waits,
  // everywhere but inside the line editor: so this also tells the editor's
  // waits apart from the games' own.
  bool BreakRequested() const override {
    breakAskedAt_ = Touch();
    return false;
  }

 private:
  struct Typed {
    Key key;
    double at;
  };

  // Counts every call the program makes of the platform; returns its number.
  std::uint64_t Touch() const {
    activity_.fetch_add(1, std::memory_order_relaxed);
    return ++calls_;
  }
  void Prepare(bool lineEditor);
  Key Deliver();
  void CheckScreen(const Screen& screen);
  [[noreturn]] void Fail(const std::string& why) { throw Failure{why}; }

  // Chance and its shapes.
  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  double Gap();
  Key Junk();
  Key Letter(char upper) { return K(Chance(25) ? static_cast<char>(upper - 'A' + 'a') : upper); }

  // What to type, by place and game.
  std::vector<Key> MenuKeys();
  std::vector<Key> PlayAgainKeys();
  std::vector<Key> GameKeys(bool lineEditor);
  std::vector<Key> NumberEntry(const std::string& text);
  std::string NumberInRange(int low, int high);
  std::vector<Key> NoahsArkKeys();
  std::vector<Key> MannaKeys(bool lineEditor);
  std::vector<Key> QuailKeys();
  std::vector<Key> MosesRodKeys(bool lineEditor);
  std::vector<Key> ExodusKeys(bool lineEditor);
  std::vector<Key> DanielKeys();
  std::vector<Key> MansionsKeys();
  std::vector<Key> ChurchGrowthKeys();
  std::vector<Key> RaptureKeys(bool lineEditor);

  const long target_;
  const std::uint64_t seed_;
  std::mt19937_64 random_;

  Program* program_ = nullptr;
  Place place_ = Place::Menu;
  int game_ = 0;
  std::array<GameCount, 10> counts_{};
  long programRuns_ = 0;

  std::deque<Key> planned_;       // the rest of a multi-key entry
  std::optional<Typed> typed_;    // the next key, typed at its time
  bool rapturePersonRow_ = false;  // the letter typed named the person's row

  double now_ = 0;
  long keys_ = 0;
  long keysAtGameEvent_ = 0;
  double lastKeyAt_ = 0;
  double lastEmptyPollAt_ = -1;
  long emptyPolls_ = 0;
  mutable std::uint64_t calls_ = 0;
  mutable std::uint64_t breakAskedAt_ = 0;
  const Screen* shown_ = nullptr;
  Screen lastKeyScreen_;
  long keysOnOneScreen_ = 0;
  std::deque<Key> history_;
  mutable std::atomic<std::uint64_t> activity_{0};
};

// The game table with every entry counted on its way in and out.
template <std::size_t N>
ShellStep FirstEntry(Program& program) {
  return g_soak->Play(N, AllGames()[N].first, program, false);
}
template <std::size_t N>
ShellStep ReplayEntry(Program& program) {
  return g_soak->Play(N, AllGames()[N].replay, program, true);
}
template <std::size_t... N>
GameTable CountedGames(std::index_sequence<N...>) {
  GameTable table{};
  ((table[N + 1] = {&FirstEntry<N + 1>, &ReplayEntry<N + 1>}), ...);
  return table;
}

void Soak::Run() {
  const GameTable games = CountedGames(std::make_index_sequence<9>());
  for (;;) {
    // Each run is a fresh program, as after "0" the player starts it again.
    Console console(*this);
    RandomSource random;
    Program program(console, random);
    program_ = &program;
    shown_ = nullptr;
    place_ = Place::Menu;
    planned_.clear();
    try {
      RunShell(program, games);
      ++programRuns_;
    } catch (const ProgramEnd& end) {
      ReportFailure(end.status == kExitFatalError ? "the fatal error ended the program"
                                                  : "the program ended with status " + std::to_string(end.status));
      throw Failure{""};
    }
  }
}

ShellStep Soak::Play(int game, GameEntry entry, Program& program, bool replay) {
  place_ = Place::Game;
  game_ = game;
  program_ = &program;
  planned_.clear();
  ++(replay ? counts_[game].replays : counts_[game].firstEntries);
  keysAtGameEvent_ = keys_;
  const ShellStep next = entry(program);
  ++counts_[game].finished;
  keysAtGameEvent_ = keys_;
  planned_.clear();
  place_ = next == ShellStep::PlayAgain ? Place::PlayAgain : Place::Menu;
  return next;
}

void Soak::CheckScreen(const Screen& screen) {
  if (screen.CursorRow() < 1 || screen.CursorRow() > Screen::kRows || screen.CursorColumn() < 1 ||
      screen.CursorColumn() > Screen::kColumns + 1) {
    Fail("the cursor left the screen");
  }
}

void Soak::Show(const Screen& screen) {
  Touch();
  shown_ = &screen;
  CheckScreen(screen);
}

Key Soak::TakeKey() {
  Touch();
  if (now_ - lastKeyAt_ > kLongestWithoutKey) Fail("no key taken for a long stretch of virtual time");
  if (!typed_) Prepare(false);
  if (now_ < typed_->at) {
    if (now_ == lastEmptyPollAt_) {
      if (++emptyPolls_ > kMostPollsWithoutTime) Fail("the program polls without letting time pass");
    } else {
      emptyPolls_ = 0;
      lastEmptyPollAt_ = now_;
    }
    return "";
  }
  return Deliver();
}

Key Soak::WaitKey() {
  const std::uint64_t call = Touch();
  // Outside the editor the two calls before this one were the break check
  // and the screen shown.
  const bool lineEditor = breakAskedAt_ + 2 != call;
  if (!typed_) Prepare(lineEditor);
  now_ = std::max(now_, typed_->at);
  return Deliver();
}

void Soak::Sleep(double units) {
  Touch();
  now_ += units;
  if (now_ - lastKeyAt_ > kLongestWithoutKey) Fail("no key taken for a long stretch of virtual time");
}

void Soak::Prepare(bool lineEditor) {
  if (planned_.empty()) {
    std::vector<Key> keys;
    switch (place_) {
      case Place::Menu: keys = MenuKeys(); break;
      case Place::PlayAgain: keys = PlayAgainKeys(); break;
      case Place::Game: keys = GameKeys(lineEditor); break;
    }
    planned_.assign(keys.begin(), keys.end());
  }
  typed_ = Typed{planned_.front(), now_ + Gap()};
  planned_.pop_front();
}

Key Soak::Deliver() {
  if (keys_ == target_) throw Done{};
  Key key = std::move(typed_->key);
  typed_.reset();
  ++keys_;
  lastKeyAt_ = now_;
  emptyPolls_ = 0;
  history_.push_back(key);
  if (history_.size() > 64) history_.pop_front();

  // Only the play-again question polls there, so its answer is known here;
  // a "Y" goes on through the counted replay entry.
  if (place_ == Place::PlayAgain && (key == "N" || key == "n")) place_ = Place::Menu;

  if (keys_ - keysAtGameEvent_ > kMostKeysWithoutGameEvent) Fail("no game started or ended for many keys");
  if (shown_ != nullptr) {
    static_assert(std::is_trivially_copyable_v<Screen> && std::has_unique_object_representations_v<Screen>,
                  "screens are compared byte for byte");
    if (std::memcmp(shown_, &lastKeyScreen_, sizeof(Screen)) == 0) {
      if (++keysOnOneScreen_ > kMostKeysOnOneScreen) Fail("the screen stays the same while keys are fed");
    } else {
      keysOnOneScreen_ = 0;
      std::memcpy(static_cast<void*>(&lastKeyScreen_), shown_, sizeof(Screen));
      for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= Screen::kColumns; ++c) {
          const char cell = shown_->Cell(r, c);
          if (cell < 32 || cell > 126) Fail("a character the program never prints is on the screen");
        }
      }
    }
  }
  return key;
}

// Most keys come typed ahead or at once; some after a pause, now and then
// a long one.
double Soak::Gap() {
  const unsigned r = Below(1000);
  if (r < 700) return 0;
  if (r < 900) return 1 + Below(100);
  if (r < 990) return 100 + Below(900);
  return 1000 + Below(9000);
}

// Any key a player could press that no prompt is waiting for; never Ctrl+C,
// which ends the program by design.
Key Soak::Junk() {
  static constexpr int kScanCodes[] = {
      scan::kUp,     scan::kDown,   scan::kLeft,      scan::kRight,      scan::kHome,   scan::kEnd,
      scan::kPageUp, scan::kPageDown, scan::kInsert,  scan::kDelete,     scan::kF1,     scan::kF12,
      scan::kCtrlLeft, scan::kCtrlRight, scan::kCtrlEnd, scan::kUnknown, 16,            50,
  };
  switch (Below(4)) {
    case 0: return K(static_cast<char>(32 + Below(95)));
    case 1: {
      const char c = static_cast<char>(Below(32));
      return K(c == ctrl::kBreak ? ctrl::kTab : c);
    }
    case 2: return ExtendedKey(kScanCodes[Below(sizeof kScanCodes / sizeof kScanCodes[0])]);
    default: return Key{'\0', static_cast<char>(Below(256))};
  }
}

std::vector<Key> Soak::MenuKeys() {
  // "0" ends the program now and then, and a fresh one starts.
  const unsigned r = Below(1000);
  if (r < 5) return {K('0')};
  if (r < 960) return {K(static_cast<char>('1' + Below(9)))};
  return {Junk()};
}

std::vector<Key> Soak::PlayAgainKeys() {
  const unsigned r = Below(100);
  if (r < 45) return {Letter('Y')};
  if (r < 90) return {Letter('N')};
  return {Junk()};
}

std::vector<Key> Soak::GameKeys(bool lineEditor) {
  switch (game_) {
    case 1: return NoahsArkKeys();
    case 2: return MannaKeys(lineEditor);
    case 3: return QuailKeys();
    case 4: return MosesRodKeys(lineEditor);
    case 5: return ExodusKeys(lineEditor);
    case 6: return DanielKeys();
    case 7: return MansionsKeys();
    case 8: return ChurchGrowthKeys();
    case 9: return RaptureKeys(lineEditor);
    default: return {Junk()};
  }
}

// A number typed into the line editor. Escape first clears whatever was
// typed into the line before (keys meant for the game that went to the
// question); some entries are edited on the way, some refused.
std::vector<Key> Soak::NumberEntry(const std::string& text) {
  std::vector<Key> keys{K(ctrl::kEscape)};
  for (char c : text) keys.push_back(K(c));
  const unsigned r = Below(100);
  if (r < 5) {
    // A leading zero inserted at the start: the same number.
    keys.push_back(ExtendedKey(scan::kHome));
    keys.push_back(ExtendedKey(scan::kInsert));
    keys.push_back(K('0'));
  } else if (r < 10) {
    keys.push_back(K('x'));
    keys.push_back(K(ctrl::kBackspace));
  } else if (r < 13) {
    keys.push_back(ExtendedKey(scan::kLeft));
    keys.push_back(K(','));
  } else if (r < 15) {
    keys.push_back(Junk());
  }
  keys.push_back(K(ctrl::kEnter));
  return keys;
}

// Mostly a whole number the question accepts; sometimes one just outside,
// a fraction, zero or a negative number, text or an overflow.
std::string Soak::NumberInRange(int low, int high) {
  const unsigned r = Below(100);
  if (r < 85) return std::to_string(low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1))));
  if (r < 89) return std::to_string(Chance(50) ? low - 1 : high + 1);
  if (r < 93) return std::to_string(low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1)))) + ".5";
  if (r < 96) return Chance(50) ? "0" : "-" + std::to_string(1 + Below(100));
  static constexpr const char* kOddEntries[] = {"ABC", "1E39", "7,8", "&H1F", " 1 2 ", ".", "-", "2D1", "1E-50"};
  return kOddEntries[Below(sizeof kOddEntries / sizeof kOddEntries[0])];
}

std::vector<Key> Soak::NoahsArkKeys() { return NumberEntry(NumberInRange(1, 10)); }

std::vector<Key> Soak::MannaKeys(bool lineEditor) {
  if (lineEditor) {
    // Quick games on the virtual clock mostly; now and then the slowest.
    const unsigned r = Below(100);
    if (r < 70) return NumberEntry(std::to_string(1 + Below(3)));
    if (r < 97) return NumberEntry(NumberInRange(1, 50));
    return NumberEntry(Chance(50) ? "1000" : "5000");
  }
  const MannaVars& m = program_->vars.manna;
  const unsigned r = Below(100);
  if (r < 40 && m.basketColumn != m.mannaColumn) {
    return {K(m.basketColumn < m.mannaColumn ? (Chance(50) ? '>' : '.') : (Chance(50) ? '<' : ','))};
  }
  if (r < 85) return {K("<>,."[Below(4)])};
  return {Junk()};
}

std::vector<Key> Soak::QuailKeys() {
  const unsigned r = Below(100);
  if (r < 10) return {Letter('Y')};
  if (r < 85) {
    int letter = 1 + static_cast<int>(Below(26));
    int number = 1 + static_cast<int>(Below(10));
    if (Chance(60)) {
      // A spot where a quail still hides, when one is left.
      const Grid& grid = program_->vars.grid;
      std::vector<std::pair<int, int>> hidden;
      for (int l = 1; l <= 26; ++l) {
        for (int n = 1; n <= 10; ++n) {
          if (grid[l][n] == 1) hidden.emplace_back(l, n);
        }
      }
      if (!hidden.empty()) std::tie(letter, number) = hidden[Below(static_cast<unsigned>(hidden.size()))];
    }
    return {Letter(static_cast<char>('A' + letter - 1)), K(static_cast<char>('0' + number % 10))};
  }
  return {Junk()};
}

std::vector<Key> Soak::MosesRodKeys(bool lineEditor) {
  if (lineEditor) {
    const unsigned r = Below(100);
    if (r < 90) return NumberEntry(NumberInRange(1, 16));
    static constexpr const char* kEdges[] = {"0.5", "16.5", "17", "0"};
    return NumberEntry(kEdges[Below(4)]);
  }
  const MosesRodVars& v = program_->vars.mosesRod;
  const unsigned r = Below(100);
  if (r < 40) {
    // A step towards the water.
    const float waterCell = program_->vars.shared.difficulty;
    const float waterRow = std::floor(waterCell / 80);
    const float waterColumn = waterCell - waterRow * 80;
    const int down = (waterRow > v.rodRow) - (waterRow < v.rodRow);
    const int right = (waterColumn > v.rodColumn) - (waterColumn < v.rodColumn);
    static constexpr char kKeypad[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    return {K(kKeypad[down + 1][right + 1])};
  }
  if (r < 90) return {K(static_cast<char>('1' + Below(9)))};
  return {Chance(30) ? K('0') : Junk()};
}

std::vector<Key> Soak::ExodusKeys(bool lineEditor) {
  if (lineEditor) return NumberEntry(NumberInRange(1, 50));
  const ExodusVars& v = program_->vars.exodus;
  const Grid& grid = program_->vars.grid;
  const int row = static_cast<int>(v.israelitesRow), column = static_cast<int>(v.israelitesColumn);
  const bool onField = row >= 2 && row <= 18 && column >= 3 && column <= 76;
  const unsigned r = Below(100);
  if (r < 50 && onField) {
    // Towards the promised land, round the Amorites where the way is free.
    const bool northFree = row > 2 && grid[row - 1][column] == 0;
    const bool eastFree = column < 76 && grid[row][column + 1] == 0;
    bool north = Chance(50);
    if (northFree != eastFree) north = northFree;
    if (north) return {Chance(50) ? Letter('N') : K('8')};
    return {Chance(50) ? Letter('E') : K('6')};
  }
  if (r < 75) return {K("NSEWnsew8264"[Below(12)])};
  if (r < 85) return {K("Xx5"[Below(3)])};
  return {Junk()};
}

std::vector<Key> Soak::DanielKeys() {
  const unsigned r = Below(100);
  if (r < 20) return {Letter(Chance(60) ? 'Y' : 'N')};
  if (r < 23) return {K('0')};
  if (r < 28) return {Junk()};
  if (r < 60) return {K(static_cast<char>('1' + Below(9)))};
  // A move that keeps Daniel out of the pits and as far from the lions as
  // they can come after it.
  const DanielVars& d = program_->vars.daniel;
  const Grid& grid = program_->vars.grid;
  const int row = static_cast<int>(d.pieceRow[6]), column = static_cast<int>(d.pieceColumn[6]);
  if (row < 1 || row > 10 || column < 1 || column > 20) return {K('5')};
  static constexpr int kSteps[10][2] = {{0, 0}, {1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 0}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};
  int best = 5, bestDistance = -1;
  for (int digit = 1; digit <= 9; ++digit) {
    const int r2 = row + kSteps[digit][0], c2 = column + kSteps[digit][1];
    if (r2 < 1 || r2 > 10 || c2 < 1 || c2 > 20) continue;
    const float cell = grid[c2][r2];
    if (cell == 1 || cell == 2) continue;
    int nearest = 100;
    for (int k = 1; k <= 5; ++k) {
      const int lr = static_cast<int>(d.pieceRow[k]), lc = static_cast<int>(d.pieceColumn[k]);
      if (lr < 1 || lr > 10 || lc < 1 || lc > 20 || grid[lc][lr] != 2) continue;
      nearest = std::min(nearest, std::max(std::abs(lr - r2), std::abs(lc - c2)));
    }
    if (nearest > bestDistance || (nearest == bestDistance && Chance(50))) {
      best = digit;
      bestDistance = nearest;
    }
  }
  return {K(static_cast<char>('0' + best))};
}

std::vector<Key> Soak::MansionsKeys() {
  const unsigned r = Below(100);
  if (r < 10) return {Letter('Y')};
  if (r < 15) return {Letter('H')};
  if (r < 25) return {K("NSEWnsew8246"[Below(12)])};
  if (r < 35) return {Junk()};
  // Through an open door towards the apostle, counting a move of ten as one.
  const MansionsVars& m = program_->vars.mansions;
  const float plan = m.doorPlan;
  const long offset = std::lround(program_->vars.shared.difficulty - m.mansionNumber);
  const auto movesFor = [](long d) {
    long best = std::labs(d);
    for (long tens = -3; tens <= 3; ++tens) best = std::min(best, std::labs(tens) + std::labs(d - 10 * tens));
    return best;
  };
  struct Door {
    bool open;
    long step;
    char key;
    char digit;
  };
  const Door doors[] = {
      {plan < 2, 10, 'S', '2'}, {plan == 0 || plan == 3, -10, 'N', '8'},
      {plan > 1, 1, 'E', '6'},  {plan == 1 || plan == 2, -1, 'W', '4'},
  };
  const Door* best = nullptr;
  long bestMoves = 0;
  for (const Door& door : doors) {
    if (!door.open) continue;
    const long moves = movesFor(offset - door.step);
    if (best == nullptr || moves < bestMoves || (moves == bestMoves && Chance(50))) {
      best = &door;
      bestMoves = moves;
    }
  }
  if (best == nullptr) return {Letter('Y')};
  return {Chance(50) ? Letter(best->key) : K(best->digit)};
}

std::vector<Key> Soak::ChurchGrowthKeys() {
  const ChurchGrowthVars& v = program_->vars.churchGrowth;
  const unsigned r = Below(100);
  if (r < 40 && v.membership > 0) {
    // The membership itself, written so that it reads back to the same
    // single-precision value.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v.membership));
    return NumberEntry(text);
  }
  if (r < 70) return NumberEntry(NumberInRange(1, 25));
  if (r < 90) return NumberEntry(std::to_string(std::lround(v.membership) - 10 + static_cast<long>(Below(21))));
  return NumberEntry(NumberInRange(-5, 500));
}

std::vector<Key> Soak::RaptureKeys(bool lineEditor) {
  const RaptureVars& v = program_->vars.rapture;
  if (lineEditor) {
    if (rapturePersonRow_ && Chance(60)) return NumberEntry(std::to_string(std::lround(v.personColumn)));
    return NumberEntry(NumberInRange(1, 75));
  }
  const unsigned r = Below(100);
  rapturePersonRow_ = false;
  if (r < 10) return {Letter('Y')};
  if (r < 20) return {Junk()};
  if (r < 60 && v.personRow >= 1 && v.personRow <= 19) {
    rapturePersonRow_ = true;
    return {Letter(static_cast<char>('A' + std::lround(v.personRow) - 1))};
  }
  return {Letter(static_cast<char>('A' + Below(19)))};
}

void Soak::Report(double seconds) const {
  long games = 0;
  std::printf("soak: seed %llu, %ld keys, %ld program runs, %.0f virtual units (%.1f hours of play), %.1f s\n",
              static_cast<unsigned long long>(seed_), keys_, programRuns_, now_, now_ / 3.6e6, seconds);
  std::printf("  game            first entries   replays  finished\n");
  for (int game = 1; game <= 9; ++game) {
    const GameCount& c = counts_[game];
    std::printf("  %d %-14s %13ld %9ld %9ld\n", game, kGameNames[game], c.firstEntries, c.replays, c.finished);
    games += c.finished;
  }
  std::printf("  %ld games finished, %.0f keys a second\n", games, seconds > 0 ? keys_ / seconds : 0.0);
}

bool Soak::EveryGameFinished() const {
  return std::all_of(counts_.begin() + 1, counts_.end(), [](const GameCount& c) { return c.finished > 0; });
}

void Soak::ReportFailure(const std::string& why) const {
  std::fprintf(stderr, "soak: FAILED: %s\n", why.c_str());
  std::fprintf(stderr, "  seed %llu, at key %ld (reproduce: soak --seed %llu --keys %ld), virtual time %.0f\n",
               static_cast<unsigned long long>(seed_), keys_, static_cast<unsigned long long>(seed_), keys_ + 1,
               now_);
  if (place_ == Place::Game) {
    std::fprintf(stderr, "  in game %d (%s)\n", game_, kGameNames[game_]);
  } else {
    std::fprintf(stderr, "  at the %s\n", place_ == Place::Menu ? "menu" : "play-again question");
  }
  std::string keys;
  for (const Key& key : history_) keys += ShowKey(key);
  std::fprintf(stderr, "  the last keys taken: %s\n", keys.c_str());
  if (shown_ != nullptr) std::fprintf(stderr, "--- screen ---\n%s", shown_->Dump().c_str());
}

// Nothing in the program runs for long without asking the platform for
// something; a loop that never does would hang the soak, so a watchdog
// ends it instead. It stops with the soak.
class Watchdog {
 public:
  Watchdog(const Soak& soak, std::uint64_t seed) : thread_([this, &soak, seed] { Watch(soak, seed); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void Watch(const Soak& soak, std::uint64_t seed) {
    std::uint64_t seen = soak.Activity();
    int quiet = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
      const std::uint64_t now = soak.Activity();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
      if (quiet >= kHangSeconds) {
        std::fprintf(stderr, "soak: FAILED: the program has asked nothing of the platform for %d s (seed %llu)\n",
                     kHangSeconds, static_cast<unsigned long long>(seed));
        std::_Exit(1);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

int Main(int argc, char** argv) {
  long keys = 10000000;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--keys" && i + 1 < argc) {
      keys = std::atol(argv[++i]);
    } else if (argument == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: soak [--keys N] [--seed S]\n");
      return 2;
    }
  }
  Soak soak(keys, seed);
  g_soak = &soak;
  const Watchdog watchdog(soak, seed);
  const auto start = std::chrono::steady_clock::now();
  try {
    soak.Run();
  } catch (const Done&) {
  } catch (const Failure& failure) {
    if (!failure.why.empty()) soak.ReportFailure(failure.why);
    soak.Report(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 1;
  }
  soak.Report(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  if (!soak.EveryGameFinished()) {
    std::fprintf(stderr, "soak: FAILED: a game was never played to its end\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace kal::soak

int main(int argc, char** argv) { return kal::soak::Main(argc, argv); }
