// The performance figures of the program, each beside its limit, in one
// run: the built program on a pseudo-terminal this command drives itself,
// beside the floors that show what its screens cost at the least, then the
// games on the virtual clock. Exit status 1 when a limit is broken, 2 when
// a figure could not be measured at all.
//
//   bench [PROGRAM [TERM]]
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bytes_bench.h"
#include "engine.h"
#include "one_processor.h"
#include "pty_session.h"
#include "terminal_layer_bench.h"

namespace kal::bench {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The menu's prompt: shown 200 units, blank 400, one unit a millisecond.
constexpr double kShownMs = 200;
constexpr double kPassMs = 600;
// The menu's CPU may cost at most this many times its floor's, and a key
// in the line editor this many times a raw echo's.
constexpr double kMenuCpuRatio = 1.25;
constexpr double kKeyCpuRatio = 1.5;
// The menu measured in five programs of 20 passes each: the CPU ratio is
// the median program's.
constexpr int kMenuPrograms = 5;
constexpr std::size_t kPassesEach = 20;
constexpr int kStarts = 20;
constexpr int kLatencyKeys = 300;
// Keys for the key's CPU, each side one every 20 ms, half of that apart,
// in rounds: the figure is the median round's, so that a burst of the
// machine's other work in one round does not make it.
constexpr int kCpuKeys = 300;
constexpr int kKeysARound = 30;
constexpr auto kKeyGap = std::chrono::milliseconds(20);
constexpr int kMannaLandings = 6;
// Manna's speed here: ticks 100 ms apart keep every landing's output apart
// from the ticks around it, and a few landings take seconds, not minutes.
constexpr const char* kMannaSpeed = "100";

enum class Verdict { Pass, Fail, Reported, Missing };

struct Figure {
  std::string name;
  std::string measured;
  std::string limit;
  Verdict verdict;
};

std::vector<Figure> g_figures;
long g_peakKb = -1;
std::string g_problems;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void Limit(const std::string& name, const std::string& measured, const std::string& limit, bool pass) {
  g_figures.push_back({name, measured, limit, pass ? Verdict::Pass : Verdict::Fail});
}

void Report(const std::string& name, const std::string& measured) {
  g_figures.push_back({name, measured, "reported", Verdict::Reported});
}

void Missing(const std::string& name, const std::string& limit, const std::string& why,
             const PtySession* session) {
  g_figures.push_back({name, "not measured", limit, Verdict::Missing});
  g_problems += name + ": " + why + "\n";
  if (session != nullptr) g_problems += session->Screen().Dump();
}

void Progress(const char* what) { std::fprintf(stderr, "bench: %s\n", what); }

// The peak memory of a run, read while it still runs, and any sequence the
// screen model did not know (its screen, and so the figure, may be wrong).
void NotePeak(const PtySession& session) {
  g_peakKb = std::max(g_peakKb, session.PeakResidentKb());
  if (session.Screen().Unknown() > 0) {
    g_problems += "warning: " + std::to_string(session.Screen().Unknown()) +
                  " control sequences unknown to the screen model\n";
  }
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t = tail;
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The title screen is complete with its title, the last menu item and the
// three credit lines under the menu.
bool TitleComplete(const TerminalModel& s) {
  return Has(s.Text(3), "KALVENTORIUMSPLENDAX") && Has(s.Text(16), "0  EXIT TO SYSTEM") &&
         !s.Text(20).empty() && !s.Text(21).empty() && !s.Text(22).empty();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which `fraction` of the values lie (nearest rank).
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

double CpuPercent(long long ns, Clock::duration over) {
  return 100.0 * static_cast<double>(ns) / 1e9 / std::chrono::duration<double>(over).count();
}

bool PromptShown(const TerminalModel& s) { return Has(s.Text(18), "INPUT GAME CHOICE NUMBER"); }

// The screen's rows down to its last one with text, trailing blanks removed.
std::vector<std::string> Rows(const TerminalModel& s) {
  std::vector<std::string> rows;
  for (int r = 0; r < TerminalModel::kRows; ++r) rows.push_back(s.Text(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// Exec to the complete title screen of one start, in milliseconds, or a
// negative value when it never completed (and then the figure is missing).
double TimeStart(PtySession& session, const std::string& name, const std::string& limit) {
  Clock::time_point at;
  if (!session.WaitFor(TitleComplete, seconds(5), &at)) {
    Missing(name, limit, "the title screen never completed", &session);
    return -1;
  }
  return Milliseconds(at - session.Started());
}

// The program's starts and those of its floor, an ncurses program painting
// the same title screen, taken in turn.
void MeasureStart(const std::string& program, const std::string& term) {
  Progress("start to the complete title screen, 20 starts beside the ncurses floor");
  const std::string name = "start to complete title screen (median of 20)";
  const std::string ratioName = "start time against an ncurses program painting it (median of 20 each)";
  std::vector<double> times;
  std::vector<double> floorTimes;
  std::vector<std::string> rows;
  for (int i = 0; i < kStarts; ++i) {
    PtySession session(program, term);
    const double ms = TimeStart(session, name, "<= 50 ms");
    if (ms < 0) return;
    times.push_back(ms);
    if (rows.empty()) rows = Rows(session.Screen());
    NotePeak(session);
    session.Stop();
    if (floorTimes.size() < times.size() - 1) continue;  // the floor failed before
    PtySession floor(KAL_BENCH_TITLE_FLOOR, term, rows);
    const double floorMs = TimeStart(floor, ratioName, "reported");
    if (floorMs >= 0) floorTimes.push_back(floorMs);
    floor.Stop();
  }
  const double median = Median(times);
  Limit(name,
        Format("%.1f ms", median) + Format(" (max %.1f)", *std::max_element(times.begin(), times.end())),
        "<= 50 ms", median <= 50);
  if (floorTimes.size() == times.size()) {
    const double floorMedian = Median(floorTimes);
    Report(ratioName, Format("%.2f times", median / floorMedian) + Format(" (%.2f ms", median) +
                          Format(" / %.2f ms)", floorMedian));
  }
}

// The bytes the program writes up to a pass of the menu's blink (its
// title screen, the prompt's first show and blank) and for that pass, the
// prompt shown and then blanked: the menu's floor writes these.
struct MenuBytes {
  std::string title;
  std::string shown;
  std::string blanked;
};

// Reads the program from its start until its prompt has appeared three
// times, the last at `shownAt`. The second pass is the one kept, past
// anything the first one still draws.
bool CaptureMenu(PtySession& session, MenuBytes* bytes, Clock::time_point* shownAt) {
  // The title, then the prompt shown, blanked, shown, blanked.
  std::vector<std::string> segments(1);
  bool showing = false;
  const bool done = session.ReadUntil(
      [&](Clock::time_point at, std::size_t) {
        const bool now = PromptShown(session.Screen());
        if (now != showing) segments.emplace_back();
        if (now && !showing) *shownAt = at;
        showing = now;
        if (segments.size() == 6) return true;
        segments.back() += session.LastRead();
        return false;
      },
      seconds(5));
  if (!done) return false;
  // The floor writes everything before the pass it repeats first, so that
  // it starts that pass on the program's very screen and cursor: a show's
  // bytes may move the cursor from where the show before left it.
  *bytes = {segments[0] + segments[1] + segments[2], segments[3], segments[4]};
  return true;
}

// One blinking menu as the benchmark sees it: each appearance of the
// prompt, the bytes read by then, and the CPU time at the first and the
// last appearance counted (-1 where unreadable).
struct Blink {
  bool showing = false;
  std::vector<Clock::time_point> shown;
  std::vector<std::size_t> bytesAt;
  long long cpuFrom = -1;
  long long cpuTo = -1;

  // Takes the screen after a read.
  void Note(const PtySession& session, Clock::time_point at) {
    const bool now = PromptShown(session.Screen());
    if (now && !showing && shown.size() <= kPassesEach) {
      shown.push_back(at);
      bytesAt.push_back(session.BytesRead());
      if (shown.size() == 1) cpuFrom = session.CpuNanoseconds();
      if (shown.size() == 1 + kPassesEach) cpuTo = session.CpuNanoseconds();
    }
    showing = now;
  }
  // True once the last pass is counted.
  bool Done() const { return shown.size() > kPassesEach; }
  bool CpuRead() const { return cpuFrom >= 0 && cpuTo > cpuFrom; }
};

// What one program's passes beside its floor's gave.
struct MenuRun {
  Blink program;
  Blink floor;
  bool withFloor = false;
};

// Starts the program, and once its prompt has blinked, its floor half a
// pass out of step, the two on one processor; reads both through
// kPassesEach passes. False, with the figures said missing, when that
// cannot be done.
bool RunMenuBesideFloor(const std::string& program, const std::string& term, MenuRun* run) {
  const char* blinkName = "menu blink over 20 passes, the furthest of 5 programs (nominal 12000 ms)";
  PtySession session(program, term);
  MenuBytes bytes;
  Clock::time_point shownAt;
  if (!CaptureMenu(session, &bytes, &shownAt)) {
    Missing(blinkName, "within 0.5 %", "the prompt did not blink three times", &session);
    return false;
  }
  const bool replayable = (bytes.title + bytes.shown + bytes.blanked).find('\0') == std::string::npos;
  std::unique_ptr<PtySession> floor;
  if (replayable) {
    // The floor blinks half a pass out of step with the program: each of
    // the two then wakes from the same idle machine. In step, the one that
    // wakes a moment after the other finds the processor awake and its
    // caches warm, and costs up to a quarter less for the same work.
    std::this_thread::sleep_until(shownAt + milliseconds(static_cast<long>(kPassMs / 2 - kShownMs)));
    floor = std::make_unique<PtySession>(KAL_BENCH_MENU_FLOOR, term,
                                         std::vector<std::string>{bytes.title, bytes.shown, bytes.blanked});
  }
  std::vector<PtySession*> sessions{&session};
  if (floor) sessions.push_back(floor.get());
  std::vector<pid_t> pids;
  for (const PtySession* s : sessions) pids.push_back(s->Pid());
  const OneProcessor processor(pids);
  run->withFloor = floor != nullptr;
  run->program.showing = true;
  std::array<Blink*, 2> blinks{&run->program, &run->floor};
  const bool done = PtySession::ReadUntilAll(
      sessions,
      [&](std::size_t which, Clock::time_point at, std::size_t) {
        blinks[which]->Note(*sessions[which], at);
        return run->program.Done() && (!floor || run->floor.Done());
      },
      milliseconds(static_cast<long>(kPassMs * (kPassesEach + 10))));
  if (!done) {
    Missing(blinkName, "within 0.5 %",
            "the prompt appeared only " + std::to_string(run->program.shown.size()) + " times, its floor's " +
                std::to_string(run->floor.shown.size()),
            &session);
    return false;
  }
  NotePeak(session);
  session.Stop();
  if (floor) floor->Stop();
  return true;
}

// The title menu left alone, five programs one after another for 20
// passes each, each side by side with a floor of its own, which writes
// the same bytes on the same schedule, the two on one processor: the
// blink timed, the output per pass, and the CPU time, alone and against
// the floor's. The ratio is the median program's: a program started
// afresh lands on other memory, and one of them may spend its whole run
// on pages that cost it more.
void MeasureMenu(const std::string& program, const std::string& term) {
  Progress("the title menu's blink, 5 programs of 20 passes beside their floors (about 70 s)");
  const char* ratioName = "menu CPU against a program writing its bytes (the median of 5 programs, 20 passes each)";
  const std::string ratioLimit = Format("<= %.2f times", kMenuCpuRatio);
  std::vector<MenuRun> runs(kMenuPrograms);
  for (MenuRun& run : runs) {
    if (!RunMenuBesideFloor(program, term, &run)) return;
  }
  if (!runs.front().withFloor) {
    Missing(ratioName, ratioLimit, "the menu's bytes hold a NUL, which no argument can carry", nullptr);
  }

  const double nominal = kPassMs * kPassesEach;
  double furthest = 0;
  double furthestMs = nominal;
  std::size_t most = 0;
  std::size_t total = 0;
  long long ns = 0;
  long long floorNs = 0;
  double ms = 0;
  bool cpuRead = true;
  bool floorRead = true;
  std::vector<double> ratios;
  for (const MenuRun& run : runs) {
    const Blink& blink = run.program;
    const double measured = Milliseconds(blink.shown.back() - blink.shown.front());
    const double error = 100.0 * (measured - nominal) / nominal;
    if (std::fabs(error) >= std::fabs(furthest)) {
      furthest = error;
      furthestMs = measured;
    }
    for (std::size_t i = 1; i < blink.bytesAt.size(); ++i) {
      most = std::max(most, blink.bytesAt[i] - blink.bytesAt[i - 1]);
      total += blink.bytesAt[i] - blink.bytesAt[i - 1];
    }
    cpuRead = cpuRead && blink.CpuRead();
    floorRead = floorRead && run.withFloor && run.floor.CpuRead();
    if (!cpuRead) continue;
    ns += blink.cpuTo - blink.cpuFrom;
    ms += measured;
    if (!floorRead) continue;
    floorNs += run.floor.cpuTo - run.floor.cpuFrom;
    ratios.push_back(static_cast<double>(blink.cpuTo - blink.cpuFrom) /
                     static_cast<double>(run.floor.cpuTo - run.floor.cpuFrom));
  }
  Limit("menu blink over 20 passes, the furthest of 5 programs (nominal 12000 ms)",
        Format("%.1f ms", furthestMs) + Format(" (%+.3f %%)", furthest), "within 0.5 %", std::fabs(furthest) <= 0.5);
  Limit("bytes per blink of the menu prompt (show + blank, max of 100)",
        std::to_string(most) + Format(" (mean %.1f)", static_cast<double>(total) / (kPassesEach * kMenuPrograms)),
        "<= 45", most <= 45);

  const char* cpuName = "CPU at the blinking title menu (100 passes)";
  if (!cpuRead) {
    Missing(cpuName, "<= 1 %", "/proc/PID/task/*/schedstat could not be read", nullptr);
    return;
  }
  const double cpu = 100.0 * static_cast<double>(ns) / (ms * 1e6);
  Limit(cpuName, Format("%.3f %%", cpu) + Format(" (%.1f ms)", static_cast<double>(ns) / 1e6), "<= 1 %",
        cpu <= 1.0);
  if (!runs.front().withFloor) return;
  if (!floorRead) {
    Missing(ratioName, ratioLimit, "the floor's CPU time could not be read", nullptr);
    return;
  }
  const double ratio = Median(ratios);
  Limit(ratioName,
        Format("%.2f times", ratio) +
            Format(" (all %.2f times: ", static_cast<double>(ns) / static_cast<double>(floorNs)) +
            Format("%.1f ms", static_cast<double>(ns) / 1e6) + Format(" / %.1f ms)", static_cast<double>(floorNs) / 1e6),
        ratioLimit, ratio <= kMenuCpuRatio);
}

// Quail: the CPU at its key wait for 10 s, then a whole game guessed spot
// by spot, A1 to A0, B1 and so on, until every quail is found.
void MeasureQuail(const std::string& program, const std::string& term) {
  Progress("Quail: 10 s at its key wait, then a whole game");
  PtySession session(program, term);
  if (!session.WaitFor(TitleComplete, seconds(5))) {
    Missing("CPU at Quail's key wait (10 s)", "<= 0.2 %", "the title screen never completed", &session);
    return;
  }
  const std::size_t bytesFrom = session.BytesRead();
  session.Type("3");
  auto ready = [](const TerminalModel& s) { return Has(s.Text(20), "ARE YOU READY TO BEGIN GAME?"); };
  if (!session.WaitFor(ready, seconds(10))) {
    Missing("CPU at Quail's key wait (10 s)", "<= 0.2 %", "the question before the game never came",
            &session);
    return;
  }
  const long long cpuFrom = session.CpuNanoseconds();
  const auto from = Clock::now();
  session.Drain(seconds(10));
  const long long cpuTo = session.CpuNanoseconds();
  if (cpuFrom < 0 || cpuTo < 0) {
    Missing("CPU at Quail's key wait (10 s)", "<= 0.2 %", "/proc/PID/task/*/schedstat could not be read",
            nullptr);
  } else {
    const double cpu = CpuPercent(cpuTo - cpuFrom, Clock::now() - from);
    Limit("CPU at Quail's key wait (10 s)", Format("%.3f %%", cpu), "<= 0.2 %", cpu <= 0.2);
  }

  session.Type("y");
  auto prompt = [](const TerminalModel& s) {
    return Has(s.Text(0), "A B C D") && EndsWith(s.Text(22), "HORIZONAL? (A-Z)");
  };
  if (!session.WaitFor(prompt, seconds(5))) {
    Missing("bytes for a whole Quail game", "reported", "the field never came", &session);
    return;
  }
  int tries = 0;
  bool allFound = false;
  for (int cell = 0; cell < 260 && !allFound; ++cell) {
    const int letter = cell / 10 + 1;
    const int number = cell % 10 + 1;
    const int row = 2 * number;
    const int column = 2 * letter + 11;
    session.Type(std::string(1, static_cast<char>('A' + letter - 1)) + "1234567890"[cell % 10]);
    ++tries;
    auto answered = [&](const TerminalModel& s) {
      if (Has(s.Text(22), "YOU FOUND THEM ALL")) return true;
      return s.Row(row)[column] != '/' && EndsWith(s.Text(22), "HORIZONAL? (A-Z)");
    };
    if (!session.WaitFor(answered, seconds(5))) {
      Missing("bytes for a whole Quail game", "reported", "no answer to guess " + std::to_string(tries),
              &session);
      return;
    }
    allFound = Has(session.Screen().Text(22), "YOU FOUND THEM ALL");
  }
  if (!allFound) {
    Missing("bytes for a whole Quail game", "reported", "every spot guessed, some quail not found", &session);
    return;
  }
  Report("bytes for a whole Quail game (menu key to result)",
         std::to_string(session.BytesRead() - bytesFrom) + " (" + std::to_string(tries) + " tries, " +
             std::to_string(session.Screen().Bells()) + " bells)");
  NotePeak(session);
  session.Stop();
}

// A key typed into the line editor, echoed on the screen and waited
// for: a digit and Backspace in turn, as in the latency's keys.
bool TypeEchoed(PtySession& session, int i, std::string* bytes) {
  const bool digit = i % 2 == 0;
  const std::string key = digit ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f";
  const std::string expected = digit ? "  ? " + key : "  ?";
  if (bytes != nullptr) bytes->clear();
  session.Type(key);
  return session.ReadUntil(
      [&](Clock::time_point, std::size_t) {
        if (bytes != nullptr) *bytes += session.LastRead();
        const TerminalModel& s = session.Screen();
        return s.Text(11) == expected && s.CursorRow() == 11 && s.CursorColumn() == (digit ? 5 : 4);
      },
      seconds(2));
}

// The CPU of the line editor's keys beside a raw echo's (echo_floor), side
// by side: 300 keys to each, one every 20 ms, the floor's half of that
// after the program's, so that each wakes from the same idle machine, in
// ten rounds of 30; the two on one processor.
// The session stands at Noah's first guess, its answer empty.
void MeasureKeyCpu(PtySession& session, const std::string& term) {
  Progress("a key's CPU in the line editor, 300 keys beside a raw echo");
  const std::string name = "key CPU against a program echoing it raw (median of 10 rounds of 30 keys each)";
  const std::string limit = Format("<= %.2f times", kKeyCpuRatio);
  std::string typed;
  std::string erased;
  if (!TypeEchoed(session, 0, &typed) || !TypeEchoed(session, 1, &erased)) {
    Missing(name, limit, "no echo of a digit and Backspace", &session);
    return;
  }
  if (typed != "1" || erased.find('\0') != std::string::npos) {
    Missing(name, limit, "the echo of a digit is not the digit alone, which the floor writes", &session);
    return;
  }
  PtySession floor(KAL_BENCH_ECHO_FLOOR, term, {erased});
  floor.Drain(milliseconds(200));  // until it has made its terminal raw
  const OneProcessor processor({session.Pid(), floor.Pid()});
  // The CPU of each side at the start of each round and after the last.
  std::vector<long long> cpu{session.CpuNanoseconds()};
  std::vector<long long> floorCpu{floor.CpuNanoseconds()};
  const auto start = Clock::now();
  for (int i = 0; i < kCpuKeys; ++i) {
    std::this_thread::sleep_until(start + i * kKeyGap);
    if (!TypeEchoed(session, i, nullptr)) {
      Missing(name, limit, "no echo for key " + std::to_string(i + 1), &session);
      return;
    }
    std::this_thread::sleep_until(start + i * kKeyGap + kKeyGap / 2);
    const std::size_t expected = floor.BytesRead() + (i % 2 == 0 ? 1 : erased.size());
    floor.Type(i % 2 == 0 ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f");
    if (!floor.ReadUntil([&](Clock::time_point, std::size_t) { return floor.BytesRead() >= expected; },
                         seconds(2))) {
      Missing(name, limit, "the floor did not echo key " + std::to_string(i + 1), &floor);
      return;
    }
    if ((i + 1) % kKeysARound == 0) {
      cpu.push_back(session.CpuNanoseconds());
      floorCpu.push_back(floor.CpuNanoseconds());
    }
  }
  floor.Stop();
  std::vector<double> ratios;
  for (std::size_t r = 1; r < cpu.size(); ++r) {
    if (cpu[r - 1] < 0 || cpu[r] < 0 || floorCpu[r - 1] < 0 || floorCpu[r] <= floorCpu[r - 1]) {
      Missing(name, limit, "/proc/PID/task/*/schedstat could not be read", nullptr);
      return;
    }
    ratios.push_back(static_cast<double>(cpu[r] - cpu[r - 1]) / static_cast<double>(floorCpu[r] - floorCpu[r - 1]));
  }
  const double ratio = Median(ratios);
  const double ns = static_cast<double>(cpu.back() - cpu.front()) / kCpuKeys;
  const double floorNs = static_cast<double>(floorCpu.back() - floorCpu.front()) / kCpuKeys;
  Limit(name,
        Format("%.2f times", ratio) + Format(" (all keys %.2f times: ", ns / floorNs) + Format("%.1f us", ns / 1e3) +
            Format(" / %.1f us a key)", floorNs / 1e3),
        limit, ratio <= kKeyCpuRatio);
}

// Noah's first question: a digit and Backspace in turn, each timed from
// the write to the terminal until its echo is on the screen.
void MeasureLatency(const std::string& program, const std::string& term) {
  Progress("key latency in the line editor, 300 keys");
  const char* name = "key latency to echo in the line editor";
  PtySession session(program, term);
  if (!session.WaitFor(TitleComplete, seconds(5))) {
    Missing(name, "median <= 5 ms", "the title screen never completed", &session);
    return;
  }
  session.Type("1");
  auto empty = [](const TerminalModel& s) {
    return s.Text(11) == "  ?" && s.CursorRow() == 11 && s.CursorColumn() == 4;
  };
  if (!session.WaitFor(empty, seconds(5))) {
    Missing(name, "median <= 5 ms", "the first question never came", &session);
    return;
  }
  std::vector<double> latencies;
  for (int i = 0; i < kLatencyKeys; ++i) {
    const bool digit = i % 2 == 0;
    const std::string key = digit ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f";
    const std::string expected = digit ? "  ? " + key : "  ?";
    auto echoed = [&](const TerminalModel& s) {
      return s.Text(11) == expected && s.CursorRow() == 11 && s.CursorColumn() == (digit ? 5 : 4);
    };
    const auto sent = Clock::now();
    session.Type(key);
    Clock::time_point at;
    if (!session.WaitFor(echoed, seconds(2), &at)) {
      Missing(name, "median <= 5 ms", "no echo for key " + std::to_string(i + 1), &session);
      return;
    }
    latencies.push_back(Milliseconds(at - sent));
  }
  const double median = Median(latencies);
  const double p99 = Percentile(latencies, 0.99);
  Limit("key latency, median of 300 keys", Format("%.2f ms", median), "<= 5 ms", median <= 5);
  Limit("key latency, 99th percentile",
        Format("%.2f ms", p99) + Format(" (max %.2f)", Percentile(latencies, 1.0)), "<= 20 ms", p99 <= 20);
  MeasureKeyCpu(session, term);
  NotePeak(session);
  session.Stop();
}

// The row of the sun's middle line "-O-" at columns 74 to 76, or -1.
int SunRow(const TerminalModel& s) {
  for (int r = 0; r < TerminalModel::kRows; ++r) {
    if (s.Row(r).compare(74, 3, "-O-") == 0) return r;
  }
  return -1;
}

// Manna: the output of the landings. Each landing's DrawScenery moves the
// sun one row down; the burst of output in which it moves is the scenery,
// with at most the landed piece and the landing message besides.
void MeasureManna(const std::string& program, const std::string& term) {
  Progress("Manna: the output of DrawScenery at each landing");
  const char* name = "bytes per Manna DrawScenery (landing burst, max)";
  PtySession session(program, term);
  if (!session.WaitFor(TitleComplete, seconds(5))) {
    Missing(name, "<= 400", "the title screen never completed", &session);
    return;
  }
  session.Type("2");
  auto speedQuestion = [](const TerminalModel& s) {
    return Has(s.Text(9), "INPUT GAME SPEED") && s.Text(10) == "?";
  };
  if (!session.WaitFor(speedQuestion, seconds(5))) {
    Missing(name, "<= 400", "the speed question never came", &session);
    return;
  }
  session.Type(std::string(kMannaSpeed) + "\r");

  // Output closer than this to the read before it belongs to one burst.
  constexpr auto kBurstGap = milliseconds(20);
  std::vector<std::size_t> landings;
  std::vector<double> ticks;
  Clock::time_point last{};
  std::size_t burstBytes = 0;
  int sunBefore = -1;
  int sunAfter = -1;
  auto closeBurst = [&] {
    if (burstBytes == 0) return;
    if (sunBefore >= 0 && sunAfter != sunBefore) {
      landings.push_back(burstBytes);
    } else if (sunBefore >= 0) {
      ticks.push_back(static_cast<double>(burstBytes));
    }
    sunBefore = sunAfter;
    burstBytes = 0;
  };
  const bool done = session.ReadUntil(
      [&](Clock::time_point at, std::size_t bytes) {
        if (at - last > kBurstGap) closeBurst();
        last = at;
        burstBytes += bytes;
        sunAfter = SunRow(session.Screen());
        return static_cast<int>(landings.size()) >= kMannaLandings;
      },
      seconds(60));
  if (!done) {
    Missing(name, "<= 400", "only " + std::to_string(landings.size()) + " landings seen", &session);
    return;
  }
  const std::size_t most = *std::max_element(landings.begin(), landings.end());
  std::string all;
  for (std::size_t bytes : landings) all += (all.empty() ? "" : " ") + std::to_string(bytes);
  Limit(name, std::to_string(most) + " (" + all + ")", "<= 400", most <= 400);
  if (!ticks.empty()) Report("bytes per Manna tick (median)", Format("%.0f", Median(ticks)));
  NotePeak(session);
  session.Stop();
}

void MeasureVirtualClock() {
  Progress("the virtual-clock engine, every game");
  for (const EngineFigure& figure : MeasureEngine(0.5)) {
    const std::string name = "virtual clock: whole games per second, " + figure.name;
    if (!figure.failure.empty()) {
      g_figures.push_back({name, "not measured", "reported", Verdict::Missing});
      g_problems += name + ": " + figure.failure;
      continue;
    }
    Report(name, Format("%.0f", static_cast<double>(figure.games) / figure.seconds) +
                     Format(" (%.0f keys/s)", static_cast<double>(figure.keys) / figure.seconds));
  }
}

std::string FirstLine(const std::string& path, const std::string& key) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (key.empty()) return line;
    if (line.rfind(key, 0) == 0) {
      const std::size_t colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  }
  return "unknown";
}

void PrintMachine(const std::string& program, const std::string& term) {
  std::printf("machine: %ld processors, %s, Debian %s\n", sysconf(_SC_NPROCESSORS_ONLN),
              FirstLine("/proc/cpuinfo", "model name").c_str(), FirstLine("/etc/debian_version", "").c_str());
  std::printf("program: %s, TERM=%s, 80 x 25\n\n", program.c_str(), term.c_str());
}

int PrintTable() {
  std::size_t nameWidth = 6;
  std::size_t measuredWidth = 8;
  std::size_t limitWidth = 5;
  for (const Figure& f : g_figures) {
    nameWidth = std::max(nameWidth, f.name.size());
    measuredWidth = std::max(measuredWidth, f.measured.size());
    limitWidth = std::max(limitWidth, f.limit.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(nameWidth), a.c_str(),
                static_cast<int>(measuredWidth), b.c_str(), static_cast<int>(limitWidth), c.c_str(),
                d.c_str());
  };
  line("figure", "measured", "limit", "result");
  bool failed = false;
  bool missing = false;
  for (const Figure& f : g_figures) {
    const char* verdict = "";
    switch (f.verdict) {
      case Verdict::Pass: verdict = "pass"; break;
      case Verdict::Fail:
        verdict = "FAIL";
        failed = true;
        break;
      case Verdict::Reported: verdict = "-"; break;
      case Verdict::Missing:
        verdict = "NOT MEASURED";
        missing = true;
        break;
    }
    line(f.name, f.measured, f.limit, verdict);
  }
  if (!g_problems.empty()) std::printf("\n%s", g_problems.c_str());
  if (missing) return 2;
  return failed ? 1 : 0;
}

}  // namespace

}  // namespace kal::bench

int main(int argc, char** argv) {
  using namespace kal::bench;
  const std::string program = argc > 1 ? argv[1] : KAL_BENCH_PROGRAM;
  const std::string term = argc > 2 ? argv[2] : "xterm-256color";
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "bench: cannot run %s; build it first (make bench does)\n", program.c_str());
    return 2;
  }
  PrintMachine(program, term);
  // KAL_BENCH_ONLY=menu or =keys measures only the menu's figures or only
  // the line editor's keys, the quick round while working on either.
  const char* only = std::getenv("KAL_BENCH_ONLY");
  const std::string part = only == nullptr ? "" : only;
  if (!part.empty() && part != "menu" && part != "keys") {
    std::fprintf(stderr, "bench: KAL_BENCH_ONLY is menu or keys, not %s\n", part.c_str());
    return 2;
  }
  try {
    if (part.empty()) MeasureStart(program, term);
    if (part.empty() || part == "menu") MeasureMenu(program, term);
    if (part.empty()) {
      for (const BytesFigure& f : MeasureBytes(program, term)) {
        if (f.missing.empty()) {
          Limit(f.name, f.measured, f.limit, f.pass);
        } else {
          Missing(f.name, f.limit, f.missing, nullptr);
        }
      }
      MeasureQuail(program, term);
    }
    if (part.empty() || part == "keys") MeasureLatency(program, term);
    if (part.empty()) {
      MeasureManna(program, term);
      for (const TerminalLayerFigure& f : MeasureTerminalLayer(program, term)) Report(f.name, f.measured);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 2;
  }
  if (!part.empty()) {
    std::printf("\n");
    return PrintTable();
  }
  if (g_peakKb >= 0) {
    Limit("peak resident memory (VmHWM, max of all runs)", std::to_string(g_peakKb) + " kB", "<= 10240 kB",
          g_peakKb <= 10240);
  } else {
    Missing("peak resident memory", "<= 10240 kB", "/proc/PID/status gave no VmHWM", nullptr);
  }
  MeasureVirtualClock();
  std::printf("\n");
  return PrintTable();
}
