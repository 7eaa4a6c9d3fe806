#include "terminal/terminal_strings.h"

#include <curses.h>
#include <term.h>

#include <cctype>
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
  // ncurses keeps the entry twice: the copy tigetstr reads, and the
  // terminal's own, which its writes use.
  TERMTYPE& type = cur_term->type;
#if NCURSES_XNAMES
  const std::size_t count = type.num_Strings;
#else
  const std::size_t count = STRCOUNT;
#endif
  for (std::size_t i = 0; i < count; ++i) strip(type.Strings[i]);
}

}  // namespace kal::terminal
