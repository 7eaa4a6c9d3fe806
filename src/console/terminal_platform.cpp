// The terminal: ncurses draws the screen model, the keyboard is read and
// decoded here byte by byte as it arrives, and every wait blocks in ppoll.
// Signal handlers only set a flag and wake the wait; the waits act on them.
#include "console/terminal_platform.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "console/program_end.h"

namespace kal {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kProgramName[] = "kalventoriumsplendax";
constexpr std::string_view kTooSmallNotice = "Please enlarge the terminal to 80 x 25";
// A sleep that starts this soon after the last one's deadline continues its
// chain, so the time spent drawing between pauses does not add up.
constexpr auto kChainSlack = std::chrono::milliseconds(20);
constexpr std::chrono::microseconds kForever{-1};

// Set by the signal handlers, read by the waits.
volatile sig_atomic_t g_terminate = 0;  // the signal that asks us to end
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;
int g_wakePipe[2] = {-1, -1};

// For the crash handler: the modes to put back and the string that leaves
// the alternate screen, prepared before anything can go wrong.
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

void OnTerminate(int signal) {
  g_terminate = signal;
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

// A crash must not leave the player's terminal raw: restore it with
// async-signal-safe calls only, then die of the same signal.
void OnCrash(int signal) {
  if (g_haveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, g_leaveScreen, std::strlen(g_leaveScreen));
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait must see the signal
  sigaction(signal, &action, nullptr);
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
  throw ProgramEnd{kExitNoTerminal};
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
  void Close(const Screen& last) override;

 private:
  // Reads and decodes whatever input arrives within `timeout` (negative:
  // until something happens), and acts on signals.
  void Pump(std::chrono::microseconds timeout);
  void ReadInput();
  void HandleSignals();
  void Suspend();
  void Resize();
  void Redraw();
  // While the terminal is smaller than the screen the program waits here,
  // its state intact, until the player enlarges it.
  void WaitUntilLargeEnough();
  void Draw(const Screen& screen);

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  KeyDecoder decoder_;
  std::deque<Key> queue_;
  bool break_ = false;
  bool tooSmall_ = false;
  const Screen* lastShown_ = nullptr;
  Clock::time_point deadline_{};
  bool chained_ = false;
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
  // Installed before ncurses starts, so that it keeps its hands off them.
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) Install(signal, OnTerminate);
  Install(SIGWINCH, OnResize);
  Install(SIGTSTP, OnSuspend);
  Install(SIGCONT, OnContinue);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Install(signal, OnCrash);

  screen_ = newterm(term, stdout, stdin);
  if (screen_ == nullptr) Refuse(std::string("cannot use the terminal type '") + term + "'");
  open_ = true;
  if (const char* leave = tigetstr(const_cast<char*>("rmcup")); leave != nullptr && leave != (char*)-1) {
    std::snprintf(g_leaveScreen, sizeof g_leaveScreen, "%s", leave);
  }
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

void NcursesTerminal::Close(const Screen& last) {
  if (!open_) return;
  if (!tooSmall_) Draw(last);
  endwin();
  open_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedModes);
  // The alternate screen is gone with endwin; the last screen is written
  // again on the normal one, so it stays above the shell's prompt.
  int lastRow = last.CursorRow();
  for (int r = Screen::kRows; r > lastRow; --r) {
    if (last.Row(r).find_first_not_of(' ') != std::string::npos) {
      lastRow = r;
      break;
    }
  }
  std::string text;
  for (int r = 1; r <= lastRow; ++r) {
    std::string row = last.Row(r);
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void NcursesTerminal::Draw(const Screen& screen) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    // The bottom-right cell cannot be written without ncurses reporting an
    // error for the cursor's advance; the cell is drawn all the same.
    mvaddnstr(r - 1, 0, screen.Row(r).c_str(), Screen::kColumns);
  }
  move(screen.CursorRow() - 1, screen.VisibleCursorColumn() - 1);
  refresh();
}

void NcursesTerminal::Show(const Screen& screen) {
  lastShown_ = &screen;
  WaitUntilLargeEnough();
  Draw(screen);
}

void NcursesTerminal::Redraw() {
  clearok(curscr, TRUE);
  if (tooSmall_) {
    erase();
    // However narrow the terminal, the whole notice shows, wrapped.
    for (std::size_t at = 0, row = 0; at < kTooSmallNotice.size() && static_cast<int>(row) < LINES;
         at += COLS, ++row) {
      mvaddnstr(static_cast<int>(row), 0, kTooSmallNotice.data() + at,
                static_cast<int>(std::min<std::size_t>(COLS, kTooSmallNotice.size() - at)));
    }
    refresh();
  } else if (lastShown_ != nullptr) {
    Draw(*lastShown_);
  } else {
    refresh();
  }
}

void NcursesTerminal::Resize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < Screen::kRows || COLS < Screen::kColumns;
  erase();
  Redraw();
}

void NcursesTerminal::Suspend() {
  def_prog_mode();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedModes);
  std::signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here the shell has resumed us.
  Install(SIGTSTP, OnSuspend);
  reset_prog_mode();
  g_continued = 0;
  chained_ = false;
  Resize();
}

void NcursesTerminal::HandleSignals() {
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
    chained_ = false;
    Redraw();
  }
}

void NcursesTerminal::ReadInput() {
  unsigned char bytes[256];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone (hang-up): nobody is left to play.
    throw ProgramEnd{128 + SIGHUP};
  }
  if (n < 0) return;
  const long long now = NowMs();
  std::vector<Key> keys;
  for (ssize_t i = 0; i < n; ++i) decoder_.Feed(bytes[i], now, keys);
  for (Key& key : keys) {
    if (key.size() == 1 && key[0] == ctrl::kSuspend) {
      g_suspend = 1;
      continue;
    }
    if (key.size() == 1 && key[0] == ctrl::kBreak) break_ = true;
    queue_.push_back(std::move(key));
  }
}

void NcursesTerminal::Pump(std::chrono::microseconds timeout) {
  HandleSignals();
  const long long pending = decoder_.Deadline();
  if (pending >= 0) {
    // A lone Escape must become the Escape key once its time is up, even
    // while the program waits for something else.
    const auto expireIn = std::chrono::milliseconds(std::max(0LL, pending - NowMs() + 1));
    if (timeout < timeout.zero() || expireIn < timeout) timeout = expireIn;
  }
  struct timespec limit {};
  limit.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
  limit.tv_nsec = static_cast<long>(timeout.count() % 1000000) * 1000;
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
  const int ready = ppoll(fds, g_wakePipe[0] >= 0 ? 2 : 1, timeout < timeout.zero() ? nullptr : &limit, nullptr);
  if (ready > 0) {
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(g_wakePipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
  }
  std::vector<Key> keys;
  decoder_.Expire(NowMs(), keys);
  for (Key& key : keys) queue_.push_back(std::move(key));
  HandleSignals();
}

void NcursesTerminal::WaitUntilLargeEnough() {
  while (tooSmall_) {
    Pump(kForever);
    if (break_) throw ProgramEnd{kExitBreak};
    chained_ = false;
  }
}

Key NcursesTerminal::TakeKey() {
  WaitUntilLargeEnough();
  Pump(std::chrono::microseconds::zero());
  if (queue_.empty()) return "";
  Key key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

Key NcursesTerminal::WaitKey() {
  for (;;) {
    WaitUntilLargeEnough();
    if (!queue_.empty()) break;
    Pump(kForever);
  }
  chained_ = false;
  Key key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

void NcursesTerminal::Sleep(double units) {
  WaitUntilLargeEnough();
  const auto now = Clock::now();
  const auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(units * kPauseUnitMs));
  deadline_ = (chained_ && now - deadline_ <= kChainSlack) ? deadline_ + length : now + length;
  chained_ = true;
  for (;;) {
    const auto left = deadline_ - Clock::now();
    if (left <= Clock::duration::zero() || break_) return;
    Pump(std::chrono::ceil<std::chrono::microseconds>(left));
    if (tooSmall_) {
      WaitUntilLargeEnough();
      return;
    }
  }
}

void NcursesTerminal::Bell() {
  beep();
}

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Refuse("standard input and output must be a terminal");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') Refuse("TERM is not set; set it to your terminal's type");
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    Refuse(std::string("the terminal type '") + term + "' is unknown to terminfo");
  }
  del_curterm(cur_term);
  return std::make_unique<NcursesTerminal>(term);
}

}  // namespace kal
