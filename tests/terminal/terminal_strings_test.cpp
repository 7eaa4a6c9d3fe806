#include "terminal/terminal_strings.h"

#include <curses.h>
#include <fcntl.h>
#include <pty.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "terminal/painted_terminal.h"

namespace kal::terminal {
namespace {

TEST(StripPadding, RemovesEveryDelayAndKeepsEveryOtherByte) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  const Case cases[] = {
      {"\x1b[K", "\x1b[K"},
      {"\x1b[K$<3>", "\x1b[K"},
      {"^G$<1000000>", "^G"},
      {"\x1b[%i%p1%d;%p2%dH$<5/>", "\x1b[%i%p1%d;%p2%dH"},  // mandatory
      {"$<2.5*>\x1b[L", "\x1b[L"},                          // a fraction, proportional
      {"a$<.5>b$<10/*>c", "abc"},
      {"$5", "$5"},            // a dollar alone
      {"$<x>", "$<x>"},        // not a delay: no number
      {"$<12", "$<12"},        // not a delay: never closed
      {"$", "$"},
      {"$<", "$<"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripPadding(c.text), c.stripped);
  }
}

// Loads a terminfo entry the way the terminal does, from a terminfo
// directory of the test's own when one is given.
class EntryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (cur_term != nullptr) del_curterm(cur_term);
    unsetenv("TERMINFO");
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  bool Load(const char* name) {
    const int fd = open("/dev/null", O_WRONLY);
    int status = 0;
    const bool loaded = setupterm(const_cast<char*>(name), fd, &status) == OK;
    close(fd);
    return loaded;
  }
  // Compiles `source` with tic into a directory of the test's own.
  bool Compile(const std::string& source) {
    char pattern[] = "/tmp/kal-terminfo-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    directory_ = pattern;
    std::ofstream(directory_ + "/entry.src") << source;
    const std::string command = "tic -x -o '" + directory_ + "' '" + directory_ + "/entry.src' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    setenv("TERMINFO", directory_.c_str(), 1);
    return true;
  }
  std::string directory_;
};

TEST_F(EntryTest, TheStringsOfRealEntries) {
  struct Case {
    const char* term;
    const char* moveTo3And5;
    const char* eraseRest;
    bool lastCellScrolls;
    const char* leaveScreen;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[3;5H", "\x1b[K", false, "\x1b[?1049l\x1b[23;0;0t"},
      {"tmux-256color", "\x1b[3;5H", "\x1b[K", false, "\x1b[?1049l"},
      {"vt100", "\x1b[3;5H", "\x1b[K", false, ""},  // cup and el carry padding
      {"ansi", "\x1b[3;5H", "\x1b[K", true, ""},    // am without xenl
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    if (!Load(c.term)) GTEST_SKIP() << "no terminfo entry " << c.term;
    const TerminalStrings strings = LoadTerminalStrings();
    EXPECT_TRUE(strings.canMove);
    EXPECT_TRUE(strings.canClear);
    EXPECT_EQ(strings.MoveTo(3, 5), c.moveTo3And5);
    EXPECT_EQ(strings.MoveTo(1, 1), "\x1b[1;1H");
    EXPECT_EQ(strings.MoveTo(25, 80), "\x1b[25;80H");
    EXPECT_EQ(strings.eraseRest, c.eraseRest);
    EXPECT_EQ(strings.lastCellScrolls, c.lastCellScrolls);
    EXPECT_EQ(strings.leaveScreen, c.leaveScreen);
    del_curterm(cur_term);
  }
}

// The painter's tests play xterm-256color, tmux-256color and screen with
// strings of their own: they are the entries' own, string for string.
TEST_F(EntryTest, ThePainterIsTestedWithTheStringsOfTheRealEntries) {
  for (const auto& kind : test::kTerminalKinds) {
    const std::string term = kind.name;
    if (term != "xterm-256color" && term != "tmux-256color" && term != "screen") continue;
    SCOPED_TRACE(term);
    if (!Load(kind.name)) GTEST_SKIP() << "no terminfo entry " << term;
    const TerminalStrings real = LoadTerminalStrings();
    const TerminalStrings played = test::AnsiStrings(kind);
    EXPECT_EQ(real.moves, played.moves);
    EXPECT_EQ(real.eraseRest, played.eraseRest);
    EXPECT_EQ(real.eraseCells, played.eraseCells);
    EXPECT_EQ(real.right, played.right);
    EXPECT_EQ(real.left, played.left);
    EXPECT_EQ(real.down, played.down);
    EXPECT_EQ(real.up, played.up);
    EXPECT_EQ(real.right1, played.right1);
    EXPECT_EQ(real.left1, played.left1);
    EXPECT_EQ(real.down1, played.down1);
    EXPECT_EQ(real.up1, played.up1);
    EXPECT_EQ(real.toColumn, played.toColumn);
    EXPECT_EQ(real.toRow, played.toRow);
    EXPECT_EQ(real.lineStart, played.lineStart);
    EXPECT_EQ(real.home, played.home);
    ASSERT_EQ(real.repeats.size(), played.repeats.size());
    // Older terminfo databases (ncurses 6.2's) give xterm-256color no rep;
    // the painter is tested with the repeat of the newer entry.
    const char* rep = tigetstr(const_cast<char*>("rep"));
    const bool entryRepeats = rep != nullptr && rep != reinterpret_cast<char*>(-1);
    for (std::size_t i = 0; entryRepeats && i < real.repeats.size(); ++i) {
      EXPECT_EQ(real.repeats[i].text, played.repeats[i].text) << i + 1;
      EXPECT_EQ(real.repeats[i].at, played.repeats[i].at) << i + 1;
    }
    EXPECT_EQ(real.lastCellScrolls, played.lastCellScrolls);
    del_curterm(cur_term);
  }
}

// A repeat is taken only where the character stands once, in one place:
// the painter puts it there; any other repeat is left unused.
TEST_F(EntryTest, ARepeatWhoseCharacterIsNotInOnePlaceIsNotUsed) {
  struct Case {
    const char* rep;
    const char* fiveTimes;  // of "A"
    std::size_t at;
  };
  const Case cases[] = {
      {"%p1%c\\E[%p2%{1}%-%db", "A\x1b[4b", 0},
      {"\\E[%p2%d;%p1%dr", "", 0},           // the character as a number
      {"%p1%c%p1%c\\E[%p2%db", "", 0},       // twice
      {"\\E[%p2%dr%p1%c$<5>", "\x1b[5rA", 4},  // last, and padded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rep);
    if (!Compile(std::string("kal-rep|a repeat,\n\tam, cols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH, rep=") + c.rep +
                 ",\n") ||
        !Load("kal-rep")) {
      GTEST_SKIP() << "tic could not compile the test's entry";
    }
    const TerminalStrings strings = LoadTerminalStrings();
    ASSERT_EQ(strings.repeats.size(), static_cast<std::size_t>(TerminalStrings::kColumns));
    EXPECT_EQ(strings.repeats[4].text, c.fiveTimes);
    EXPECT_EQ(strings.repeats[4].at, c.at);
    EXPECT_EQ(strings.eraseCells[4], "");
    EXPECT_EQ(strings.right[4], "");
    del_curterm(cur_term);
    std::filesystem::remove_all(directory_);
    directory_.clear();
  }
}

// What the driver of the terminal on standard output does with a line
// feed and a carriage return decides which of them the painter may write.
TEST_F(EntryTest, TheDriversLineFeedsAndReturnsAreReadFromItsModes) {
  if (!Load("xterm-256color")) GTEST_SKIP() << "no terminfo entry xterm-256color";
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal to be had";
  struct Case {
    const char* what;
    tcflag_t set, clear;
    bool lineFeedKeepsColumn, carriageReturn;
  };
  const Case cases[] = {
      {"a line feed becomes a return and a line feed", OPOST | ONLCR, OCRNL | ONOCR, false, true},
      {"as ncurses sets it: a line feed as it is", OPOST, ONLCR | OCRNL | ONOCR, true, true},
      {"no output processing at all", ONLCR | OCRNL, OPOST, true, true},
      {"a return becomes a line feed", OPOST | OCRNL, ONLCR, true, false},
      {"no return in the first column", OPOST | ONOCR, ONLCR, true, false},
  };
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct termios modes {};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    modes.c_oflag = (modes.c_oflag | c.set) & ~c.clear;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &modes), 0);
    dup2(slave, STDOUT_FILENO);
    const TerminalStrings strings = LoadTerminalStrings();
    dup2(saved, STDOUT_FILENO);
    EXPECT_EQ(strings.lineFeedKeepsColumn, c.lineFeedKeepsColumn);
    EXPECT_EQ(strings.lineStart, c.carriageReturn ? "\r" : "");
  }
  close(saved);
  close(slave);
  close(master);
  del_curterm(cur_term);
}

// An entry whose every string sleeps: nothing the painter or the emergency
// restore writes carries the delay, and once the entry is stripped in place
// nothing ncurses writes from it does either.
TEST_F(EntryTest, PaddingIsStrippedFromTheStringsAndFromTheEntry) {
  if (!Compile("kal-padded|strings that sleep,\n"
               "\tam, cols#80, lines#25,\n"
               "\tbel=^G$<1000000>, clear=\\E[H\\E[2J$<500/>, cup=\\E[%i%p1%d;%p2%dH$<1000/>,\n"
               "\tel=\\E[K$<5*/>, rmcup=\\E[?1049l$<10>, smcup=\\E[?1049h$<2000/>,\n") ||
      !Load("kal-padded")) {
    GTEST_SKIP() << "tic could not compile the test's entry";
  }
  const TerminalStrings strings = LoadTerminalStrings();
  EXPECT_EQ(strings.MoveTo(25, 80), "\x1b[25;80H");
  EXPECT_EQ(strings.eraseRest, "\x1b[K");
  EXPECT_EQ(strings.leaveScreen, "\x1b[?1049l");
  EXPECT_TRUE(strings.lastCellScrolls);
  StripEntryPadding();
  for (const char* name : {"bel", "clear", "cup", "el", "rmcup", "smcup"}) {
    SCOPED_TRACE(name);
    const char* value = tigetstr(const_cast<char*>(name));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value).find("$<"), std::string::npos) << value;
  }
  EXPECT_STREQ(tigetstr(const_cast<char*>("bel")), "\a");
  // ncurses' own writes read the copy behind term.h's names.
  EXPECT_STREQ(bell, "\a");
  for (int i = 0; i < STRCOUNT; ++i) {
    const char* value = CUR Strings[i];
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
      EXPECT_EQ(std::string(value).find("$<"), std::string::npos) << strnames[i];
    }
  }
}

TEST_F(EntryTest, AnEntryThatCannotPlaceTheCursorSaysSo) {
  if (!Compile("kal-glass|a glass teletype,\n\tam, cols#80, lines#25, bel=^G, cr=\\r,\n") || !Load("kal-glass")) {
    GTEST_SKIP() << "tic could not compile the test's entry";
  }
  const TerminalStrings strings = LoadTerminalStrings();
  EXPECT_FALSE(strings.canMove);
  EXPECT_FALSE(strings.canClear);
  EXPECT_EQ(strings.eraseRest, "");
}

}  // namespace
}  // namespace kal::terminal
