/*
 * Turns plain values from the caller into answers: an escaped string, a refusal, a bounded size,
 * the text to keep. The functions share no state and do not call one another, so they need no
 * order. An empty result has a meaning: nullptr lets play go ahead, nullopt is a size not
 * reported.
 */
#include "terminal/rules.h"

#include <algorithm>
#include <cstdio>

#include "console/hot.h"

namespace kal::terminal {

std::string EscapedForMessage(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Counts bytes read, not characters written: 64 bytes that all need escaping give 256
    // characters before the dots.
    if (i == kMaxTermShown) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    }
  }
  return out;
}

const char* TerminalRefusal(bool inputIsTerminal, bool outputIsTerminal, bool sameTerminal) {
  if (!inputIsTerminal || !outputIsTerminal) return "standard input and output must be a terminal";
  if (!sameTerminal) return "standard input and output must be the same terminal";
  return nullptr;
}

bool CanShowScreen(bool canMove, bool canClear) { return canMove && canClear; }

std::optional<ScreenSize> KnownScreenSize(int height, int width) {
  if (height <= 0 || width <= 0) return std::nullopt;
  return ScreenSize{std::min(height, kMaxRows), std::min(width, kMaxColumns)};
}

KAL_HOT bool WaitIsFresh(double msSinceWaitEnded) { return msSinceWaitEnded >= 0 && msSinceWaitEnded < kFreshWaitMs; }

std::string KeptText(const Screen& last, const std::array<std::string, Screen::kRows>& seen, int seenCursorRow,
                     bool keepSeen) {
  std::array<std::string, Screen::kRows> rows = seen;
  int cursorRow = seenCursorRow;
  if (!keepSeen) {
    for (int r = 1; r <= Screen::kRows; ++r) rows[r - 1] = last.Row(r);
    cursorRow = last.CursorRow();
  }
  int lastRow = cursorRow;
  // With the cursor on row 3 and the lowest text on row 7, rows 1 to 7 are kept.
  for (int r = Screen::kRows; r > lastRow; --r) {
    if (rows[r - 1].find_first_not_of(' ') != std::string::npos) {
      lastRow = r;
      break;
    }
  }
  std::string text;
  for (int r = 1; r <= lastRow; ++r) {
    const std::string& row = rows[r - 1];
    // On a blank row npos + 1 wraps to 0, so only the newline is added.
    text.append(row, 0, row.find_last_not_of(' ') + 1);
    text += '\n';
  }
  return text;
}

}  // namespace kal::terminal
