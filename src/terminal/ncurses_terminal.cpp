// The terminal: ncurses sets it up and puts it back, the screen model's
// changed rows are written here in one write a show, the keyboard is read
// and decoded here byte by byte as it arrives, and every wait blocks in
// epoll (which, unlike poll, does not ask the terminal afresh at each wait).
// Signal handlers only set a flag and wake the wait; the waits act on them,
// except where the terminal must be put right at once (a crash, a signal
// that kills, output stuck once the player has asked to end).
#include "terminal/terminal_platform.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "console/key_queue.h"
#include "console/pause_chain.h"
#include "console/program_end.h"
#include "terminal/painter.h"
#include "terminal/signal_table.h"
#include "terminal/terminal_strings.h"

namespace kal {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kProgramName[] = "kalventoriumsplendax";
// The notice while the terminal is too small, longest first: the first that
// fits is shown, and the last, cut short, when none does.
constexpr std::string_view kTooSmallNotices[] = {
    "Please enlarge the terminal to 80 x 25",
    "Enlarge to 80x25",
    "80x25",
};
// A TERM longer than this is cut short in a message: it is there to name
// the terminal, not to fill the player's screen.
constexpr std::size_t kMaxTermShown = 64;
constexpr double kForever = -1;
// A poll this soon after a wait finds nothing the wait did not.
constexpr double kFreshWaitMs = 1;
// Reads of the keyboard in one go before the program gets back to its
// game: enough to swallow a paste quickly, never so many that a flood
// keeps the program from its signals.
constexpr int kMaxReadsAtOnce = 64;
// Once the player has asked to end, the program has this long to leave the
// terminal tidy; a write stuck on a stopped terminal cannot hold it longer.
constexpr long kEndWithinNs = 500'000'000;

// Set by the signal handlers, read by the waits.
volatile sig_atomic_t g_terminate = 0;  // the signal that asks us to end
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;
int g_wakePipe[2] = {-1, -1};
timer_t g_watchdog{};
bool g_haveWatchdog = false;

// For the emergency restore: the modes to put back and the string that
// leaves the alternate screen, prepared before anything can go wrong.
struct termios g_savedModes;
bool g_haveSavedModes = false;
char g_leaveScreen[64] = "";

void WakeUp() {
  const int saved = errno;
  if (g_wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(g_wakePipe[1], &byte, 1);
  }
  errno = saved;
}

// Puts the player's terminal back with async-signal-safe calls only. The
// string that leaves the alternate screen is written without blocking: on
// a stopped terminal it is dropped rather than left to hang the program.
void EmergencyRestore() {
  if (g_haveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, g_leaveScreen, std::strlen(g_leaveScreen));
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

void OnTerminate(int signal) {
  g_terminate = signal;
  // A watchdog for a write that a stopped terminal holds (see OnWatchdog).
  if (g_haveWatchdog) {
    struct itimerspec once {};
    once.it_value.tv_nsec = kEndWithinNs;
    timer_settime(g_watchdog, 0, &once, nullptr);
  }
  WakeUp();
}
void OnResize(int) {
  g_resized = 1;
  WakeUp();
}
void OnSuspend(int) {
  g_suspend = 1;
  WakeUp();
}
void OnContinue(int) {
  g_continued = 1;
  WakeUp();
}

// A crash, or a signal the program has no use for but whose default ends
// it: the terminal is restored first, then the process dies of the same
// signal, as the shell expects to see it.
void OnFatalSignal(int signal) {
  EmergencyRestore();
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// The watchdog's alarm rings only when an end asked for by a signal has not
// come in its time: output is stuck on a stopped terminal. The program ends
// from here with the status the signal asked for.
void OnWatchdog(int signal) {
  if (g_terminate == 0) {
    OnFatalSignal(signal);
    return;
  }
  EmergencyRestore();
  _exit(128 + g_terminate);
}

// No SA_RESTART: a wait must see the signal. A signal the program was
// started with ignored (as nohup does for SIGHUP) stays ignored.
void Install(int signal, void (*handler)(int), bool keepIgnored) {
  struct sigaction action {};
  if (keepIgnored && sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
  using terminal::SignalAction;
  for (int signal = 1; signal <= terminal::HighestSignal(); ++signal) {
    switch (terminal::ActionOf(signal)) {
      case SignalAction::kRestore: Install(signal, OnFatalSignal, !terminal::IsCrash(signal)); break;
      case SignalAction::kEnd: Install(signal, OnTerminate, true); break;
      case SignalAction::kSuspend: Install(signal, OnSuspend, false); break;
      case SignalAction::kContinue: Install(signal, OnContinue, false); break;
      case SignalAction::kResize: Install(signal, OnResize, false); break;
      case SignalAction::kWatchdog: Install(signal, OnWatchdog, false); break;
      case SignalAction::kIgnore:
      case SignalAction::kStop:
      case SignalAction::kUncatchable: break;
    }
  }
  struct sigevent alarm {};
  alarm.sigev_notify = SIGEV_SIGNAL;
  alarm.sigev_signo = SIGALRM;
  g_haveWatchdog = timer_create(CLOCK_MONOTONIC, &alarm, &g_watchdog) == 0;
}

double NowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

// TERM as a message may show it: bytes outside printable ASCII as \xHH, so
// that no escape sequence in it reaches the terminal, and cut short.
std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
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

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
  throw ProgramEnd{kExitNoTerminal};
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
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
  bool BreakRequested() const override { return break_; }
  int Close(const Screen& last, int status) override;

 private:
  // Reads and decodes whatever input arrives within `timeoutMs` (negative:
  // until something happens), and acts on signals. A termination signal or
  // a hang-up ends the program from here, before anything else.
  void Pump(double timeoutMs);
  void ReadInput();
  void Accept(Key key);
  void HandleSignals();
  [[noreturn]] void HangUp();
  void Suspend();
  void Resize();
  // Draws again what the player last saw, or the notice while too small.
  void Redraw();
  // While the terminal is smaller than the screen the program waits here,
  // its state intact, until the player enlarges it. Time owed to a pause
  // is forgiven by the wait.
  void WaitUntilLargeEnough();
  // Sleeps out the time the pauses are owed, still reading keys and
  // signals. False when a break cut it short: what the program has
  // printed since is not to be seen.
  bool ServeOwedTime();
  // Shows the screen model: the rows that changed since the last draw.
  void Draw(const Screen& screen);
  void Write(std::string_view bytes);
  void Ring();
  std::string KeptText(const Screen& last) const;

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  KeyDecoder decoder_;
  KeyQueue queue_;
  bool break_ = false;     // Ctrl+C has arrived
  bool hungUp_ = false;    // the terminal is gone: nothing more is written
  bool tooSmall_ = false;  // the notice shows instead of the screen
  PauseChain chain_;
  bool owed_ = false;           // the pauses' time up to the chain's deadline is not yet slept
  bool serving_ = false;        // owed time is being slept
  bool cutShort_ = false;       // a break ended owed time early
  bool seenSincePoll_ = false;  // drawn or rung since the last poll
  terminal::TerminalStrings strings_;
  // What the player sees, and the screen model and generation it came from.
  terminal::Painter painter_{strings_};
  // Waits for the keyboard and the signals' wake-up pipe; -1 when epoll is
  // not to be had, and the waits poll instead.
  int waitSet_ = -1;
  double waitEndedMs_ = -1e18;  // when the last wait returned
  const Screen* drawnFrom_ = nullptr;
  std::uint64_t drawnGeneration_ = 0;
};

NcursesTerminal::NcursesTerminal(const char* term) {
  tcgetattr(STDIN_FILENO, &g_savedModes);
  g_haveSavedModes = true;

  if (pipe(g_wakePipe) == 0) {
    for (int fd : g_wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  waitSet_ = epoll_create1(EPOLL_CLOEXEC);
  for (int fd : {STDIN_FILENO, g_wakePipe[0]}) {
    struct epoll_event watch {};
    watch.events = EPOLLIN;
    watch.data.fd = fd;
    if (waitSet_ >= 0 && fd >= 0 && epoll_ctl(waitSet_, EPOLL_CTL_ADD, fd, &watch) != 0) {
      close(waitSet_);
      waitSet_ = -1;
    }
  }
  // Installed before ncurses starts, so that it keeps its hands off them.
  InstallHandlers();

  screen_ = newterm(term, stdout, stdin);
  if (screen_ == nullptr) Refuse("cannot use the terminal type '" + Escaped(term) + "'");
  open_ = true;
  // Nothing the terminal's entry asks ncurses or the painter to wait for
  // may hold the program: the keyboard and the signals are deaf meanwhile.
  terminal::StripEntryPadding();
  strings_ = terminal::LoadTerminalStrings();
  std::snprintf(g_leaveScreen, sizeof g_leaveScreen, "%s", strings_.leaveScreen.c_str());
  raw();  // Ctrl+C and Ctrl+Z arrive as keys, in order with the others
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keypad stays in its numeric mode, so keypad digits are digits; the
  // keyboard is read by this file, never by ncurses.
  keypad(stdscr, FALSE);
  // Keys waiting must never cut a screen update short.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  curs_set(1);
  Resize();
}

NcursesTerminal::~NcursesTerminal() {
  if (open_) {
    endwin();
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
  }
  if (screen_ != nullptr) delscreen(screen_);
}

std::string NcursesTerminal::KeptText(const Screen& last) const {
  // After a break or a signal that cut a pause short, the player keeps what
  // was seen; otherwise the screen as the program left it.
  std::array<std::string, Screen::kRows> rows = painter_.Shown();
  int cursorRow = painter_.ShownCursorRow();
  if (!cutShort_ && !serving_) {
    for (int r = 1; r <= Screen::kRows; ++r) rows[r - 1] = last.Row(r);
    cursorRow = last.CursorRow();
  }
  // Every row with something on it stays, those below the cursor too.
  int lastRow = cursorRow;
  for (int r = Screen::kRows; r > lastRow; --r) {
    if (rows[r - 1].find_first_not_of(' ') != std::string::npos) {
      lastRow = r;
      break;
    }
  }
  std::string text;
  for (int r = 1; r <= lastRow; ++r) {
    std::string row = rows[r - 1];
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  return text;
}

int NcursesTerminal::Close(const Screen& last, int status) {
  if (!open_) return status;
  // The program's own end waits out its last pause; a break or a signal
  // never waits, and a signal during that pause ends it as at any wait.
  try {
    if (!hungUp_ && !break_ && g_terminate == 0 && !tooSmall_ && ServeOwedTime() && !tooSmall_) Draw(last);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  open_ = false;
  if (hungUp_) {
    // Nobody is left to see anything: not a byte more is written.
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
    return status;
  }
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedModes);
  // The alternate screen is gone with endwin; the last screen is written
  // again on the normal one, so it stays above the shell's prompt.
  const std::string text = KeptText(last);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return status;
}

void NcursesTerminal::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      // The player has asked to end: the next wait ends the program, and a
      // write that cannot get through must not hold it.
      if (g_terminate != 0) return;
    } else {
      HangUp();
    }
  }
}

// The bell is its own byte: a terminal's entry may pad it with a delay that
// ncurses would sleep.
void NcursesTerminal::Ring() { Write("\a"); }

void NcursesTerminal::Draw(const Screen& screen) {
  // Of the screen drawn last, only the rows changed since are compared: a
  // blink touches the one row it changes.
  const terminal::Painter::Rows rows = terminal::RowsToShow(screen, &screen != drawnFrom_, drawnGeneration_);
  const std::string_view bytes = painter_.Paint(rows, screen.CursorRow(), screen.VisibleCursorColumn());
  if (!bytes.empty()) Write(bytes);
  drawnFrom_ = &screen;
  drawnGeneration_ = screen.Generation();
  seenSincePoll_ = true;
}

void NcursesTerminal::Show(const Screen& screen) {
  // The same screen unchanged since it was drawn: nothing for the player
  // to see, so no owed time to serve and nothing to hand ncurses.
  if (!tooSmall_ && &screen == drawnFrom_ && screen.Generation() == drawnGeneration_) return;
  WaitUntilLargeEnough();
  if (!ServeOwedTime()) return;
  // A resize while the time was served may have brought the notice back.
  WaitUntilLargeEnough();
  Draw(screen);
}

bool NcursesTerminal::ServeOwedTime() {
  const bool cutBefore = cutShort_;
  serving_ = true;  // stays so if a signal ends the program from Pump
  while (owed_ && !tooSmall_) {
    const double left = chain_.Deadline() - NowMs();
    if (left <= 0) break;
    Pump(left);
  }
  serving_ = false;
  owed_ = false;
  return cutShort_ == cutBefore;
}

void NcursesTerminal::Redraw() {
  clearok(curscr, TRUE);
  erase();
  if (tooSmall_) {
    painter_.CursorUnknown();
    std::string_view notice = kTooSmallNotices[std::size(kTooSmallNotices) - 1];
    const auto cells = static_cast<std::size_t>(LINES) * static_cast<std::size_t>(COLS);
    for (std::string_view candidate : kTooSmallNotices) {
      if (candidate.size() <= cells) {
        notice = candidate;
        break;
      }
    }
    notice = notice.substr(0, std::min(notice.size(), cells));
    // However narrow the terminal, the notice shows, wrapped.
    for (std::size_t at = 0, row = 0; at < notice.size(); at += COLS, ++row) {
      mvaddnstr(static_cast<int>(row), 0, notice.data() + at,
                static_cast<int>(std::min<std::size_t>(COLS, notice.size() - at)));
    }
    // The cursor out of the notice's way where there is room for it.
    move(LINES - 1, notice.size() < cells ? COLS - 1 : 0);
    if (cells == 1 && tigetflag(const_cast<char*>("xenl")) > 0) {
      // ncurses leaves the bottom-right cell blank when no cell precedes
      // it; a terminal that holds the wrap there takes the one character
      // written straight, the carriage return putting its cursor back.
      refresh();
      const char text[] = {notice[0], '\r'};
      [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, text, sizeof text);
      return;
    }
    refresh();
  } else {
    // ncurses clears the terminal (and takes it back to the alternate
    // screen after a suspend); what the player saw is then written anew.
    move(0, 0);
    refresh();
    const std::array<std::string, Screen::kRows> seen = painter_.Shown();
    painter_.Cleared();
    terminal::Painter::Rows rows;
    for (int r = 1; r <= Screen::kRows; ++r) rows[r - 1] = seen[r - 1];
    const std::string_view bytes = painter_.Paint(rows, painter_.ShownCursorRow(), painter_.ShownCursorColumn());
    if (!bytes.empty()) Write(bytes);
  }
}

void NcursesTerminal::Resize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < Screen::kRows || COLS < Screen::kColumns;
  Redraw();
}

void NcursesTerminal::Suspend() {
  def_prog_mode();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedModes);
  std::signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here the shell has resumed us.
  Install(SIGTSTP, OnSuspend, false);
  reset_prog_mode();
  g_continued = 0;
  chain_.Break();
  Resize();
}

void NcursesTerminal::HangUp() {
  hungUp_ = true;
  throw ProgramEnd{128 + SIGHUP};
}

void NcursesTerminal::HandleSignals() {
  if (g_terminate == SIGHUP) HangUp();
  if (g_terminate != 0) throw ProgramEnd{128 + g_terminate};
  if (g_suspend != 0) {
    g_suspend = 0;
    Suspend();
  }
  if (g_resized != 0) {
    g_resized = 0;
    Resize();
  }
  if (g_continued != 0) {
    g_continued = 0;
    chain_.Break();
    Redraw();
  }
}

void NcursesTerminal::Accept(Key key) {
  if (key.size() == 1 && key[0] == ctrl::kSuspend) {
    g_suspend = 1;
    return;
  }
  if (key.size() == 1 && key[0] == ctrl::kBreak) {
    // The break acts at once: the keys typed before it are dropped, as the
    // PC's break emptied its keyboard buffer.
    break_ = true;
    queue_.Clear();
    // Nor does the break wait for the pauses' owed time; when it comes
    // while that time is slept, what was printed after the pause stays
    // unseen, as if the pause had ended the program.
    if (owed_) {
      owed_ = false;
      chain_.Break();
      if (serving_) cutShort_ = true;
    }
  }
  queue_.Push(std::move(key));
}

void NcursesTerminal::ReadInput() {
  unsigned char bytes[4096];
  std::vector<Key> keys;
  // Every byte is read as it comes, whether or not the queue has room, so
  // that a Ctrl+C or a hang-up behind a flood is seen at once.
  for (int reads = 0; reads < kMaxReadsAtOnce; ++reads) {
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    // The terminal has gone (hang-up): nobody is left to play.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) HangUp();
    if (n < 0) break;
    const long long now = static_cast<long long>(NowMs());
    keys.clear();
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(bytes[i], now, keys);
    for (Key& key : keys) Accept(std::move(key));
    struct pollfd more = {STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, 0) <= 0 || (more.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
  }
  // A flood the queue had no room for rings once, as a full keyboard buffer
  // did; never after a break, which emptied the queue on purpose.
  if (queue_.TakeOverflowBell() && !break_) Ring();
}

void NcursesTerminal::Pump(double timeoutMs) {
  HandleSignals();
  const long long pending = decoder_.Deadline();
  if (pending >= 0) {
    // A lone Escape must become the Escape key once its time is up, even
    // while the program waits for something else.
    const double expireIn = std::max(0.0, static_cast<double>(pending) - NowMs() + 1);
    if (timeoutMs < 0 || expireIn < timeoutMs) timeoutMs = expireIn;
  }
  struct timespec limit {};
  if (timeoutMs >= 0) {
    const auto ns = static_cast<long long>(std::ceil(timeoutMs * 1e6));
    limit.tv_sec = static_cast<time_t>(ns / 1000000000);
    limit.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
  int ready = 0;
  if (waitSet_ >= 0) {
    struct epoll_event events[2];
    ready = epoll_pwait2(waitSet_, events, 2, timeoutMs < 0 ? nullptr : &limit, nullptr);
    for (int i = 0; i < ready; ++i) {
      fds[events[i].data.fd == STDIN_FILENO ? 0 : 1].revents = static_cast<short>(events[i].events);
    }
    // A kernel older than a timeout in nanoseconds: poll from now on.
    if (ready < 0 && errno == ENOSYS) {
      close(waitSet_);
      waitSet_ = -1;
    }
  }
  if (waitSet_ < 0) ready = ppoll(fds, g_wakePipe[0] >= 0 ? 2 : 1, timeoutMs < 0 ? nullptr : &limit, nullptr);
  waitEndedMs_ = NowMs();
  if (ready > 0) {
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(g_wakePipe[0], drain, sizeof drain) > 0) {
      }
    }
    HandleSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
  }
  std::vector<Key> keys;
  decoder_.Expire(static_cast<long long>(NowMs()), keys);
  for (Key& key : keys) Accept(std::move(key));
  HandleSignals();
}

void NcursesTerminal::WaitUntilLargeEnough() {
  if (!tooSmall_) return;
  while (tooSmall_) {
    Pump(kForever);
    if (break_) throw ProgramEnd{kExitBreak};
  }
  owed_ = false;
  chain_.Break();
}

Key NcursesTerminal::TakeKey() {
  WaitUntilLargeEnough();
  // A poll takes the keys that have come by now without waiting; only a
  // loop of polls and pauses that shows nothing at all has its time slept
  // here, so that it waits rather than spins.
  if (!seenSincePoll_) ServeOwedTime();
  seenSincePoll_ = false;
  // A wait that has just ended read every key there was; a poll right
  // after it needs only the signals looked at.
  if (NowMs() - waitEndedMs_ < kFreshWaitMs) {
    HandleSignals();
  } else {
    Pump(0);
  }
  return queue_.Pop();
}

Key NcursesTerminal::WaitKey() {
  Pump(0);
  for (;;) {
    WaitUntilLargeEnough();
    if (!queue_.Empty()) break;
    Pump(kForever);
  }
  // A key that was already waiting is taken at once; the time still owed
  // to the pauses before it is slept at the next change the player sees.
  if (owed_ && NowMs() >= chain_.Deadline()) owed_ = false;
  if (!owed_) chain_.Break();
  return queue_.Pop();
}

void NcursesTerminal::Sleep(double units) {
  // The pause is only counted here; it is slept before the next thing the
  // player can see or hear (Show, Bell, Close), so a blink wakes once for
  // each change and not once for each pause. After a break nothing waits.
  if (break_ || units <= 0) return;
  chain_.Begin(NowMs(), units * kPauseUnitMs);
  owed_ = true;
}

void NcursesTerminal::Bell() {
  if (!ServeOwedTime()) return;
  Ring();
  seenSincePoll_ = true;
}

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Refuse("standard input and output must be a terminal");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') Refuse("TERM is not set; set it to your terminal's type");
  // The screen's size comes from the terminal itself: LINES and COLUMNS in
  // the environment would only make ncurses' first screen absurdly large.
  // (Without the environment at all ncurses would start at the size the
  // terminfo entry gives, and its scrolling goes wrong after the first
  // resize to the real size.)
  use_env(TRUE);
  use_tioctl(TRUE);
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    Refuse("the terminal type '" + Escaped(term) + "' is unknown to terminfo");
  }
  // A terminal that cannot place the cursor or clear itself cannot show a
  // game's screen.
  const bool usable = HasCapability("cup") && HasCapability("clear");
  del_curterm(cur_term);
  if (!usable) {
    Refuse("the terminal type '" + Escaped(term) + "' cannot place the cursor or clear the screen");
  }
  return std::make_unique<NcursesTerminal>(term);
}

}  // namespace kal
