/*
 * Counts the bytes the program writes for a few small screen changes and sets each count beside a
 * floor that BytesFloor works out from the screens before and after. Each measurement runs the
 * program in a session of its own, types its way to a known screen, takes a snapshot, causes one
 * change and takes another. Screens are recognised by their text and often the cursor's place, so
 * the steps depend on their order. The results gather in one Figures object; a wait that runs out
 * adds a missing figure with a screen dump and ends that measurement, while the next still runs.
 */
#include "bytes_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>

#include "bytes_floor.h"
#include "pty_session.h"

namespace kal::bench {

namespace {

using std::chrono::seconds;
using Done = std::function<bool(const TerminalModel&)>;

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool PromptShown(const TerminalModel& s) { return Has(s.Text(18), "INPUT GAME CHOICE NUMBER"); }

ShownScreen Snapshot(const TerminalModel& s) {
  ShownScreen shown;
  for (int r = 0; r < TerminalModel::kRows; ++r) shown.rows[static_cast<std::size_t>(r)] = s.Row(r);
  // The model counts the cursor's place from 0 and ShownScreen from 1, so model row 12, column 43
  // becomes 13, 44.
  shown.cursorRow = s.CursorRow() + 1;
  shown.cursorColumn = s.CursorColumn() + 1;
  return shown;
}

// Reads until `done` holds on the screen, the bytes read meanwhile in
// `bytes`; false when it does not within five seconds.
bool ReadChange(PtySession& session, const Done& done, std::string* bytes) {
  // Cleared for each change, so callers can pass one string again and again and still count a
  // single change.
  bytes->clear();
  return session.ReadUntil(
      [&](Clock::time_point, std::size_t) {
        *bytes += session.LastRead();
        // Tested after a whole read has been added, so bytes that arrive in the same read behind
        // the awaited change are counted too.
        return done(session.Screen());
      },
      seconds(5));
}

// Types `keys` and reads until `done` holds.
bool TypeChange(PtySession& session, std::string_view keys, const Done& done, std::string* bytes) {
  session.Type(keys);
  return ReadChange(session, done, bytes);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Collects the figures of all measurements and judges them against kBytesRatio. It keeps a
// reference to the strings, so their owner must outlive it.
class Figures {
 public:
  explicit Figures(const terminal::TerminalStrings& strings) : strings_(strings) {}

  int Floor(const ShownScreen& before, const ShownScreen& after) const { return BytesFloor(strings_, before, after); }

  // The bytes of a change beside its floor, `also` said after them; where
  // the change is made of parts, `worst` is the greatest ratio of a part,
  // which must keep within the limit too.
  void Add(const std::string& name, std::size_t bytes, int floor, const std::string& also = "", double worst = 0) {
    // A floor of 0 counts as 1, which avoids a division by zero: 12 bytes over a floor of 0 give
    // 12.00 times.
    const double ratio = static_cast<double>(bytes) / std::max(floor, 1);
    figures_.push_back({name,
                        std::to_string(bytes) + " (floor " + std::to_string(floor) + Format(", %.2f times", ratio) +
                            also + ")",
                        Format("<= %.2f times floor", kBytesRatio), std::max(ratio, worst) <= kBytesRatio, ""});
  }
  // The non-empty last field is what marks a figure as missing to the caller; the dump goes in
  // here because the session is gone by the time the table is printed.
  void Missing(const std::string& name, const std::string& why, const PtySession& session) {
    figures_.push_back({name, "", Format("<= %.2f times floor", kBytesRatio), false,
                        why + "\n" + session.Screen().Dump()});
  }
  std::vector<BytesFigure> Take() { return std::move(figures_); }

 private:
  const terminal::TerminalStrings& strings_;
  std::vector<BytesFigure> figures_;
};

// Named once, because a measured figure and a missing one must carry the same name in the table.
const char* const kTitle = "bytes for the title screen and its prompt, after the terminal's setup";
const char* const kBlink = "bytes for a blink of the menu prompt, blanked and shown";
const char* const kBackspace = "bytes for a Backspace in the line editor (Noah's first guess)";

// The title from the start, then one blink, then a digit and its
// Backspace in Noah's first question.
void MeasureMenu(const std::string& program, const std::string& term, const std::string& clear, Figures& figures) {
  PtySession session(program, term);
  std::string start;
  if (!ReadChange(session, PromptShown, &start)) {
    figures.Missing(kTitle, "the title's prompt never showed", session);
    return;
  }
  // What comes before the clear is ncurses setting the terminal up; the
  // painter's show starts on the cleared screen.
  const std::size_t cleared = clear.empty() ? std::string::npos : start.rfind(clear);
  const std::size_t paint = cleared == std::string::npos ? start.size() : start.size() - cleared - clear.size();
  ShownScreen blank;
  blank.rows.fill(std::string(TerminalModel::kColumns, ' '));
  const ShownScreen title = Snapshot(session.Screen());
  figures.Add(kTitle, paint, figures.Floor(blank, title), ", " + std::to_string(start.size()) + " from the start");

  std::string blanked, shown;
  if (!ReadChange(session, [](const TerminalModel& s) { return !PromptShown(s); }, &blanked)) {
    figures.Missing(kBlink, "the prompt was never blanked", session);
    return;
  }
  const ShownScreen gone = Snapshot(session.Screen());
  if (!ReadChange(session, PromptShown, &shown)) {
    figures.Missing(kBlink, "the prompt never came back", session);
    return;
  }
  // The floors of blanking and showing are added up, since the screen after a whole blink looks
  // like the one before it and a single comparison would miss the work.
  figures.Add(kBlink, blanked.size() + shown.size(),
              figures.Floor(title, gone) + figures.Floor(gone, Snapshot(session.Screen())),
              ", " + std::to_string(blanked.size()) + " + " + std::to_string(shown.size()));

  std::string bytes;
  // Captures its arguments by value, because the returned test is used after this call has ended.
  const auto editing = [](const std::string& text, int column) {
    return [text, column](const TerminalModel& s) {
      return s.Text(11) == text && s.CursorRow() == 11 && s.CursorColumn() == column;
    };
  };
  if (!TypeChange(session, "1", editing("  ?", 4), &bytes) || !TypeChange(session, "5", editing("  ? 5", 5), &bytes)) {
    figures.Missing(kBackspace, "Noah's first question never took a digit", session);
    return;
  }
  const ShownScreen digit = Snapshot(session.Screen());
  if (!TypeChange(session, "\x7f", editing("  ?", 4), &bytes)) {
    figures.Missing(kBackspace, "the Backspace never showed", session);
    return;
  }
  // Here bytes holds the Backspace alone, as the digit's output was cleared when this last change
  // began.
  figures.Add(kBackspace, bytes.size(), figures.Floor(digit, Snapshot(session.Screen())));
}

// Quail, guessing A1, A2 … until a guess finds quail: the show after its
// bell, the spot marked and the count lowered.
void MeasureQuailHit(const std::string& program, const std::string& term, Figures& figures) {
  const char* name = "bytes for a hit in Quail (the show after its bell)";
  PtySession session(program, term);
  std::string bytes;
  // The size test comes first because row.size() - 16 would wrap around on a shorter row and
  // compare would throw.
  const auto prompt = [](const TerminalModel& s) {
    const std::string row = s.Text(22);
    return Has(s.Text(0), "A B C D") && row.size() >= 16 && row.compare(row.size() - 16, 16, "HORIZONAL? (A-Z)") == 0;
  };
  if (!ReadChange(session, PromptShown, &bytes) ||
      !TypeChange(session, "3", [](const TerminalModel& s) { return Has(s.Text(20), "ARE YOU READY"); }, &bytes) ||
      !TypeChange(session, "y", prompt, &bytes)) {
    figures.Missing(name, "the field never came", session);
    return;
  }
  // 26 letters by 10 numbers. Cell 13 is letter 1 and digit index 3, so B4, looked for at row 8,
  // column 15; the tenth number is typed as 0.
  for (int cell = 0; cell < 260; ++cell) {
    const int letter = cell / 10;
    const int row = 2 * (cell % 10 + 1);
    const int column = 2 * letter + 13;
    const auto asked = [](const TerminalModel& s) { return Has(s.Text(22), "VERTICAL? (1-0)"); };
    if (!TypeChange(session, std::string(1, static_cast<char>('A' + letter)), asked, &bytes)) break;
    // A copy from before the digit is typed, because the session's own screen will already be past
    // the bell when the answer is complete.
    TerminalModel before = session.Screen();
    const auto answered = [&](const TerminalModel& s) { return s.Row(row)[column] != '/' && prompt(s); };
    if (!TypeChange(session, std::string(1, "1234567890"[cell % 10]), answered, &bytes)) break;
    const std::size_t bell = bytes.rfind('\a');
    // No bell means the guess missed, so the next spot is tried.
    if (bell == std::string::npos) continue;
    // Brings the copy to the moment of the bell, so the floor covers the same output as the count.
    // With 90 bytes and the bell at index 29, 30 are fed and 60 counted.
    before.Feed(std::string_view(bytes).substr(0, bell + 1));
    figures.Add(name, bytes.size() - bell - 1, figures.Floor(Snapshot(before), Snapshot(session.Screen())),
                std::string(", at ") + static_cast<char>('A' + letter) + "1234567890"[cell % 10]);
    return;
  }
  figures.Missing(name, "no guess found quail", session);
}

// Moses' rod at difficulty 1: eight steps, one each way, around the
// rod's first place, each a show of its own. The field's one rock lies
// off their path.
void MeasureRodSteps(const std::string& program, const std::string& term, Figures& figures) {
  const char* name = "bytes for a step of Moses' rod (8 steps, one each way)";
  PtySession session(program, term);
  std::string bytes;
  // The cursor must rest at the start of the row below the rod, so a step counts as shown once the
  // cursor has been moved there too.
  const auto at = [](int row, int column) {
    return [row, column](const TerminalModel& s) {
      return s.Row(row)[column] == '/' && s.CursorRow() == row + 1 && s.CursorColumn() == 0;
    };
  };
  const auto asked = [](const TerminalModel& s) {
    return Has(s.Text(7), "MOSES' ROD") && s.CursorRow() == 12 && s.CursorColumn() == 43;
  };
  if (!ReadChange(session, PromptShown, &bytes) || !TypeChange(session, "4", asked, &bytes) ||
      !TypeChange(session, "1\r", at(11, 40), &bytes)) {
    figures.Missing(name, "the field never came", session);
    return;
  }
  struct Step {
    char key;
    int row, column;
  };
  // Each entry holds a key and the place the rod must reach by it, so the order matters: from 11,
  // 40 key 6 leads to 11, 41, key 3 to 12, 42, and the last key, 9, closes the loop at 11, 40.
  const Step steps[] = {{'6', 11, 41}, {'3', 12, 42}, {'2', 13, 42}, {'1', 14, 41},
                        {'4', 14, 40}, {'7', 13, 39}, {'8', 12, 39}, {'9', 11, 40}};
  std::size_t total = 0;
  int floors = 0;
  double least = 1e9, most = 0;
  for (const Step& step : steps) {
    const ShownScreen before = Snapshot(session.Screen());
    if (!TypeChange(session, std::string(1, step.key), at(step.row, step.column), &bytes)) {
      figures.Missing(name, std::string("the rod never moved for ") + step.key, session);
      return;
    }
    const int floor = figures.Floor(before, Snapshot(session.Screen()));
    total += bytes.size();
    floors += floor;
    least = std::min(least, static_cast<double>(bytes.size()) / floor);
    most = std::max(most, static_cast<double>(bytes.size()) / floor);
  }
  // The worst step is judged as well, so the sum cannot hide it: seven steps of 10 bytes and one
  // of 20, with floors of 10, make 1.13 times together but 2.00 at worst.
  figures.Add(name, total, floors, Format("; each step %.2f", least) + Format(" to %.2f times its own", most), most);
}

}  // namespace

std::vector<BytesFigure> MeasureBytes(const std::string& program, const std::string& term) {
  std::fprintf(stderr, "bench: the bytes of the title, a blink, a Backspace, a Quail hit and rod steps\n");
  const Entry entry = LoadEntry(term);
  if (!entry.loaded) {
    // A single missing figure stands for the whole set, since no floor can be worked out without
    // the terminal's strings.
    return {{"bytes beside their floors", "", "", false, "terminfo has no entry for " + term}};
  }
  // Figures refers to entry.strings, so entry has to stay alive until Take has handed the figures
  // over.
  Figures figures(entry.strings);
  MeasureMenu(program, term, entry.clear, figures);
  MeasureQuailHit(program, term, figures);
  MeasureRodSteps(program, term, figures);
  return figures.Take();
}

}  // namespace kal::bench
