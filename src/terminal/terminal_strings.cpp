#include "terminal/terminal_strings.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kal::terminal {

namespace {

// The entry's string for `name`, or nullptr when it has none (terminfo
// answers a missing string with 0 and a name it does not know with -1).
const char* EntryString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

bool EntryFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::string Unpadded(const char* name) {
  const char* value = EntryString(name);
  return value == nullptr ? std::string() : StripPadding(value);
}

// The entry's string for `name` with each count from 1 to `most` as its
// parameter, at index count - 1; `offset` is added to the count first (a
// row or a column goes to terminfo from 0). Empty where the entry has none.
std::vector<std::string> Counted(const char* name, int most, int offset = 0) {
  std::vector<std::string> out(static_cast<std::size_t>(most));
  const char* value = EntryString(name);
  if (value == nullptr) return out;
  for (int count = 1; count <= most; ++count) {
    const char* made = tiparm(value, count + offset);
    if (made != nullptr) out[static_cast<std::size_t>(count - 1)] = StripPadding(made);
  }
  return out;
}

// The repeat of each count, made twice with two characters: the one place
// where the two differ is the character's.
std::vector<TerminalStrings::Repeat> Repeats() {
  std::vector<TerminalStrings::Repeat> out(TerminalStrings::kColumns);
  const char* value = EntryString("rep");
  if (value == nullptr) return out;
  for (int count = 1; count <= TerminalStrings::kColumns; ++count) {
    const char* made = tiparm(value, 'A', count);
    if (made == nullptr) continue;
    const std::string a = StripPadding(made);
    made = tiparm(value, 'B', count);
    if (made == nullptr) continue;
    const std::string b = StripPadding(made);
    std::size_t differ = 0, at = 0;
    for (std::size_t i = 0; i < a.size() && a.size() == b.size(); ++i) {
      if (a[i] != b[i]) {
        ++differ;
        at = i;
      }
    }
    if (a.size() == b.size() && differ == 1 && a[at] == 'A' && b[at] == 'B') {
      out[static_cast<std::size_t>(count - 1)] = {a, at};
    }
  }
  return out;
}

}  // namespace

std::string StripPadding(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool padding = text[i] == '$' && i + 2 < text.size() && text[i + 1] == '<' &&
                         (std::isdigit(static_cast<unsigned char>(text[i + 2])) || text[i + 2] == '.');
    const std::size_t close = padding ? text.find('>', i + 2) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += text[i];
    } else {
      i = close;
    }
  }
  return out;
}

TerminalStrings LoadTerminalStrings() {
  TerminalStrings strings;
  const char* move = EntryString("cup");
  strings.canMove = move != nullptr;
  strings.canClear = EntryString("clear") != nullptr;
  strings.moves.resize(TerminalStrings::kRows * TerminalStrings::kColumns);
  if (move != nullptr) {
    for (int row = 1; row <= TerminalStrings::kRows; ++row) {
      for (int column = 1; column <= TerminalStrings::kColumns; ++column) {
        const char* placed = tiparm(move, row - 1, column - 1);
        if (placed != nullptr) strings.moves[(row - 1) * TerminalStrings::kColumns + (column - 1)] = StripPadding(placed);
      }
    }
  }
  strings.eraseRest = Unpadded("el");
  strings.eraseCells = Counted("ech", TerminalStrings::kColumns);
  strings.right = Counted("cuf", TerminalStrings::kColumns - 1);
  strings.left = Counted("cub", TerminalStrings::kColumns - 1);
  strings.down = Counted("cud", TerminalStrings::kRows - 1);
  strings.up = Counted("cuu", TerminalStrings::kRows - 1);
  strings.right1 = Unpadded("cuf1");
  strings.left1 = Unpadded("cub1");
  strings.down1 = Unpadded("cud1");
  strings.up1 = Unpadded("cuu1");
  strings.toColumn = Counted("hpa", TerminalStrings::kColumns, -1);
  strings.toRow = Counted("vpa", TerminalStrings::kRows, -1);
  strings.lineStart = Unpadded("cr");
  strings.home = Unpadded("home");
  strings.repeats = Repeats();
  // Output processing may add a carriage return to each line feed, or
  // turn a carriage return into a line feed or drop it in the first
  // column; where the modes cannot be read, only the first is assumed.
  struct termios modes {};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
    const bool processed = (modes.c_oflag & OPOST) != 0;
    strings.lineFeedKeepsColumn = !processed || (modes.c_oflag & ONLCR) == 0;
    if (processed && (modes.c_oflag & (OCRNL | ONOCR)) != 0) strings.lineStart.clear();
  }
  strings.lastCellScrolls = EntryFlag("am") && !EntryFlag("xenl");
  strings.leaveScreen = Unpadded("rmcup");
  return strings;
}

void StripEntryPadding() {
  // Stripping only shortens a string, so it fits where the entry keeps it.
  const auto strip = [](char* value) {
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    const std::string stripped = StripPadding(value);
    std::memcpy(value, stripped.c_str(), stripped.size() + 1);
  };
  for (std::size_t i = 0; strnames[i] != nullptr; ++i) strip(tigetstr(const_cast<char*>(strnames[i])));
  // ncurses 6.4 keeps the entry twice: the copy tigetstr reads, and the
  // one behind term.h's names for the strings (CUR, as in `bell`), which
  // most of its own writes use; in 6.2 the two are one.
#if NCURSES_XNAMES
  const std::size_t count = CUR num_Strings;
#else
  const std::size_t count = STRCOUNT;
#endif
  for (std::size_t i = 0; i < count; ++i) strip(CUR Strings[i]);
}

void AskNcursesNotToPad() {
  // A player's own setting stays; ncurses asks only whether it is set.
  setenv("NCURSES_NO_PADDING", "1", 0);
}

}  // namespace kal::terminal
