// The terminal edition's platform, composed of the terminal's parts:
// ncurses takes the terminal over and gives it back (curses_screen), the
// painter writes the screen model's changed rows in one write a show, the
// keyboard reads and decodes keys as they arrive, every wait blocks in the
// waits, and the signals' handlers only set a flag and wake the wait, which
// acts on it. Pauses are counted here and slept before the next thing the
// player can see or hear.
#include "terminal/ncurses_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "console/hot.h"
#include "console/program_end.h"
#include "terminal/curses_screen.h"
#include "terminal/keyboard.h"
#include "terminal/owed_time.h"
#include "terminal/display.h"
#include "terminal/rules.h"
#include "terminal/signals.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_output.h"
#include "terminal/waits.h"
#include "terminal/writer.h"

namespace kal::terminal {

namespace {

constexpr double kForever = -1;

// The monotonic clock in milliseconds, from the C library itself: a wake
// of the menu reads it a few times, and calls no other library for it.
KAL_HOT double NowMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class NcursesTerminal final : public TerminalPlatform {
 public:
  explicit NcursesTerminal(const char* term);
  ~NcursesTerminal() override;

  void Show(const Screen& screen) override;
  Key TakeKey() override;
  Key WaitKey() override;
  void Sleep(double units) override;
  void Bell() override;
  bool BreakRequested() const override { return keyboard_.BreakArrived(); }
  int Close(const Screen& last, int status) override;

 private:
  // Reads and decodes whatever input arrives within `timeoutMs` (negative:
  // until something happens), and acts on signals. A termination signal or
  // a hang-up ends the program from here, before anything else.
  void Pump(double timeoutMs);
  void Take(const Keyboard::News& news);
  // Keys (`keys` true) or a signal that come while output waits for a
  // slow terminal: keys are read all the same, so that a Ctrl+C is
  // answered behind any backlog, and after a continue the program's modes
  // are put back before them. True once they have asked the program to
  // end.
  bool WokenWhileWriting(bool keys);
  void HandleSignals();
  [[noreturn]] void HangUp() {
    hungUp_ = true;
    throw ProgramEnd{128 + SIGHUP};
  }
  void Suspend();
  // Continued after a stop the program did not make itself: the shell has
  // had the terminal meanwhile, with its own modes.
  void Resume();
  // Takes the terminal back as it was before a stop, and draws the screen.
  void TakeTerminalBack();
  void Resize();
  // Draws again what the player last saw, or the notice while too small.
  void Redraw();
  // While the terminal is smaller than the screen the program waits here,
  // its state intact, until the player enlarges it. Time owed to a pause
  // is forgiven by the wait.
  void WaitUntilLargeEnough();
  // Sleeps out the time the pauses are owed, still reading keys and
  // signals. False when a break cut it short.
  KAL_HOT bool ServeOwedTime() {
    return owed_.Serve(NowMs, [this] { return tooSmall_; }, [this](double left) { Pump(left); });
  }
  KAL_HOT void Draw(const Screen& screen) {
    Write(display_.Show(screen));
    seenSincePoll_ = true;
  }
  void Write(std::string_view bytes);
  // The bell is its own byte: a terminal's entry may pad it with a delay
  // that ncurses would sleep.
  void Ring() { Write("\a"); }

  TerminalModes modes_{STDIN_FILENO, STDOUT_FILENO};
  int wakeUp_ = OpenWakeUp();
  std::unique_ptr<Waits> waits_ = Waits::Open(STDIN_FILENO, wakeUp_);
  TerminalOutput output_{wakeUp_, STDIN_FILENO};
  std::unique_ptr<CursesScreen> curses_;
  Keyboard keyboard_{STDIN_FILENO, NowMs};
  bool open_ = false;
  bool hungUp_ = false;    // the terminal is gone: nothing more is written
  bool tooSmall_ = false;  // the notice shows instead of the screen
  OwedTime owed_;
  bool seenSincePoll_ = false;  // drawn or rung since the last poll
  bool writing_ = false;        // a write waits for the terminal
  bool bellOwed_ = false;       // the overflow bell, rung once the write is done
  double waitEndedMs_ = -1e18;  // when the last wait returned
  // Last, for its painter's plans are large: the rest stays together.
  Display display_;
};

NcursesTerminal::NcursesTerminal(const char* term) {
  // Installed before ncurses starts, so that it keeps its hands off them.
  PrepareRestore(modes_.Plan(""));
  InstallSignalHandlers();
  curses_ = std::make_unique<CursesScreen>(term);
  modes_.KeepPlayModes();
  open_ = true;
  keyboard_.Learn(TerminalKeyStrings());
  display_.SetStrings(curses_->Strings());
  PrepareRestore(modes_.Plan(display_.Strings().leaveScreen.c_str()));
  output_.OnWake([this](bool keys) { return WokenWhileWriting(keys); });
  Resize();
}

NcursesTerminal::~NcursesTerminal() {
  if (!open_) return;
  curses_->End();
  modes_.RestoreModes(TCSANOW);
}

int NcursesTerminal::Close(const Screen& last, int status) {
  if (!open_) return status;
  // The program's own end waits out its last pause; a break or a signal
  // never waits, and a signal during that pause ends it as at any wait.
  try {
    if (!hungUp_ && !BreakRequested() && EndSignal() == 0 && !tooSmall_ && ServeOwedTime() && !tooSmall_) {
      Draw(last);
    }
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  open_ = false;
  if (hungUp_) {
    // Nobody is left to see anything: not a byte more is written.
    modes_.Restore(TCSANOW);
    return status;
  }
  modes_.Block();  // ncurses' own writes wait for a full terminal, never spin
  curses_->End();
  modes_.RestoreModes(TCSADRAIN);
  // The alternate screen is gone with ncurses; the last screen is written
  // again on the normal one, so it stays above the shell's prompt.
  const std::string text =
      KeptText(last, display_.Seen(), display_.SeenCursorRow(), owed_.CutShort() || owed_.Serving());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  modes_.RestoreFlags();
  return status;
}

KAL_HOT void NcursesTerminal::Write(std::string_view bytes) {
  // When the player has asked to end, the next wait ends the program, and
  // a write that cannot get through must not hold it.
  writing_ = true;
  const WriteResult result = WriteAll(bytes, output_);
  writing_ = false;
  if (result == WriteResult::kGone) HangUp();
  if (bellOwed_ && result == WriteResult::kWritten) {
    bellOwed_ = false;
    Ring();
  }
}

bool NcursesTerminal::WokenWhileWriting(bool keys) {
  // The rest of the continue (the screen drawn again) waits for the write.
  if (ContinuePending()) modes_.RestorePlayModes();
  if (keys) Take(keyboard_.Read());
  return BreakRequested();
}

KAL_HOT void NcursesTerminal::Show(const Screen& screen) {
  // The same screen unchanged since it was drawn: nothing for the player
  // to see, so no owed time to serve and nothing to hand ncurses.
  if (!tooSmall_ && display_.Shows(screen)) return;
  WaitUntilLargeEnough();
  if (!ServeOwedTime()) return;
  // A resize while the time was served may have brought the notice back.
  WaitUntilLargeEnough();
  Draw(screen);
}

void NcursesTerminal::Redraw() {
  modes_.Block();
  if (tooSmall_) {
    display_.CursorUnknown();
    Write(curses_->ShowNotice());
    return;
  }
  curses_->Clear();
  Write(display_.Repaint());
}

void NcursesTerminal::Resize() {
  curses_->Resize();
  tooSmall_ = curses_->TooSmall();
  Redraw();
}

void NcursesTerminal::Suspend() {
  curses_->Leave();
  modes_.Restore(TCSADRAIN);
  StopProgram();
  // Here the shell has resumed us.
  TakeTerminalBack();
}

void NcursesTerminal::Resume() {
  // The program's modes first: ncurses keeps what it finds as its own.
  modes_.RestorePlayModes();
  curses_->Leave();
  TakeTerminalBack();
}

void NcursesTerminal::TakeTerminalBack() {
  modes_.Block();
  curses_->Return();
  owed_.StartFresh();
  Resize();
}

KAL_HOT void NcursesTerminal::HandleSignals() {
  const int end = EndSignal();
  if (end == SIGHUP) HangUp();
  if (end != 0) throw ProgramEnd{128 + end};
  if (TakeSuspend()) Suspend();
  if (TakeResize()) Resize();
  if (TakeContinue()) Resume();
}

KAL_HOT void NcursesTerminal::Take(const Keyboard::News& news) {
  // The break acts at once, nor does it wait for the pauses' owed time;
  // when it comes while that time is slept, what was printed after the
  // pause stays unseen, as if the pause had ended the program.
  if (news.broke) {
    owed_.Break();
    // Nothing the terminal has yet to show is worth waiting for now, and
    // however slow it is, the end comes within the watchdog's time.
    output_.DropUnshown();
    EndWithin(kExitBreak);
  }
  if (news.suspend) AskSuspend();
  if (news.gone) HangUp();
  if (news.overflowBell) {
    if (writing_) {
      bellOwed_ = true;
    } else {
      Ring();
    }
  }
}

KAL_HOT void NcursesTerminal::Pump(double timeoutMs) {
  HandleSignals();
  // A lone Escape must become the Escape key once its time is up, even
  // while the program waits for something else.
  const double expireIn = keyboard_.ExpiresInMs(NowMs());
  if (expireIn >= 0 && (timeoutMs < 0 || expireIn < timeoutMs)) timeoutMs = expireIn;
  const Waits::Ready ready = waits_->Wait(timeoutMs);
  waitEndedMs_ = NowMs();
  if (ready.wakeUp) DrainWakeUp();
  if (ready.keyboard || ready.wakeUp) {
    HandleSignals();
    if (ready.keyboard) Take(keyboard_.Read());
  }
  Take(keyboard_.Expire(NowMs()));
  HandleSignals();
}

void NcursesTerminal::WaitUntilLargeEnough() {
  if (!tooSmall_) return;
  while (tooSmall_) {
    Pump(kForever);
    if (BreakRequested()) throw ProgramEnd{kExitBreak};
  }
  owed_.Forgive();
}

KAL_HOT Key NcursesTerminal::TakeKey() {
  WaitUntilLargeEnough();
  // A poll takes the keys that have come by now without waiting; only a
  // loop of polls and pauses that shows nothing at all has its time slept
  // here, so that it waits rather than spins.
  if (!seenSincePoll_) ServeOwedTime();
  seenSincePoll_ = false;
  // A wait that has just ended read every key there was; a poll right
  // after it needs only the signals looked at.
  if (WaitIsFresh(NowMs() - waitEndedMs_)) {
    HandleSignals();
  } else {
    Pump(0);
  }
  return keyboard_.Take();
}

KAL_HOT Key NcursesTerminal::WaitKey() {
  // With keys queued, a Ctrl+C already at the terminal must still be read
  // before one of them is taken; with none, the wait below reads whatever
  // is there, and only the signals need looking at first.
  if (keyboard_.Empty()) {
    HandleSignals();
  } else {
    Pump(0);
  }
  for (;;) {
    WaitUntilLargeEnough();
    if (!keyboard_.Empty()) break;
    Pump(kForever);
  }
  owed_.AfterKeyWait(NowMs());
  return keyboard_.Take();
}

KAL_HOT void NcursesTerminal::Sleep(double units) {
  // The pause is only counted here; it is slept before the next thing the
  // player can see or hear (Show, Bell, Close), so a blink wakes once for
  // each change and not once for each pause. After a break nothing waits.
  if (BreakRequested() || units <= 0) return;
  owed_.Owe(NowMs(), units * kPauseUnitMs);
}

void NcursesTerminal::Bell() {
  if (!ServeOwedTime()) return;
  Ring();
  seenSincePoll_ = true;
}

}  // namespace

std::unique_ptr<TerminalPlatform> OpenNcursesTerminal(const char* term) {
  return std::make_unique<NcursesTerminal>(term);
}

}  // namespace kal::terminal
