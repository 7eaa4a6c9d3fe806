#include "terminal_layer_bench.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "pty_session.h"

namespace kal::bench {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::size_t kPasteBytes = 1 << 20;
// A paste goes in as a terminal hands it over, a piece at a time, with the
// program's output read between the pieces so that neither side waits.
constexpr std::size_t kPieceBytes = 4096;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Noah's first guess: the line editor, waiting.
bool AtLineEditor(PtySession& session) {
  if (!session.WaitFor([](const TerminalModel& s) { return Has(s.Text(3), "KALVENTORIUMSPLENDAX"); },
                       seconds(5))) {
    return false;
  }
  session.Type("1");
  return session.WaitFor([](const TerminalModel& s) { return Has(s.Text(7), "ENTER YOUR FIRST GUESS"); },
                         seconds(5));
}

void Paste(PtySession& session, char key) {
  const std::string piece(kPieceBytes, key);
  for (std::size_t sent = 0; sent < kPasteBytes; sent += kPieceBytes) {
    session.Type(piece);
    session.Drain(milliseconds(1));
  }
}

// Milliseconds from `from` until the program has exited, reading its
// output meanwhile; negative when it has not within five seconds.
double MsToExit(PtySession& session, Clock::time_point from) {
  const auto deadline = Clock::now() + seconds(5);
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(session.Pid(), &status, WNOHANG) == session.Pid()) {
      return Milliseconds(Clock::now() - from);
    }
    session.Drain(milliseconds(1));
  }
  return -1;
}

// A paste of 1 MiB of digits into the line editor (255 fill it, the rest
// ring or overflow), then the end: Ctrl+C typed, or SIGTERM sent.
void PasteThenEnd(const std::string& program, const std::string& term, bool byKey,
                  std::vector<TerminalLayerFigure>& figures) {
  const std::string how = byKey ? "Ctrl+C" : "SIGTERM";
  const std::string name = how + " to exit after a 1 MiB paste into the line editor";
  PtySession session(program, term);
  if (!AtLineEditor(session)) {
    figures.push_back({name, "not measured: the line editor never showed"});
    return;
  }
  Paste(session, '7');
  session.Drain(milliseconds(200));
  if (byKey) {
    const long peak = session.PeakResidentKb();
    figures.push_back(
        {"peak memory after a 1 MiB paste (VmHWM)",
         peak < 0 ? "not measured: no VmHWM in /proc/PID/status" : std::to_string(peak) + " kB"});
  }
  const Clock::time_point sent = Clock::now();
  if (byKey) {
    session.Type("\x03");
  } else {
    kill(session.Pid(), SIGTERM);
  }
  const double ms = MsToExit(session, sent);
  figures.push_back(
      {name, ms < 0 ? "not measured: the program did not end within 5 s" : Format("%.1f ms", ms)});
}

}  // namespace

std::vector<TerminalLayerFigure> MeasureTerminalLayer(const std::string& program, const std::string& term) {
  std::fprintf(stderr, "bench: the terminal layer under a 1 MiB paste\n");
  std::vector<TerminalLayerFigure> figures;
  PasteThenEnd(program, term, true, figures);
  PasteThenEnd(program, term, false, figures);
  return figures;
}

}  // namespace kal::bench
