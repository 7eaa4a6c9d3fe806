#include "terminal/terminal_keys.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "console/key_decoder.h"

namespace kal::terminal {
namespace {

// A string capability as infocmp writes it, turned back into its bytes.
std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const char next = text[++i];
      bytes += next == '?' ? '\x7f' : static_cast<char>(next & 0x1f);
    } else if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      switch (next) {
        case 'E': case 'e': bytes += '\x1b'; break;
        case 'n': case 'l': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 's': bytes += ' '; break;
        default:
          if (next >= '0' && next <= '7') {
            int value = next - '0';
            for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
                 ++digits) {
              value = value * 8 + (text[++i] - '0');
            }
            bytes += value == 0 ? '\x80' : static_cast<char>(value);  // \0 stands for a NUL, kept as \200
          } else {
            bytes += next;  // \\ \^ \, \:
          }
      }
    } else {
      bytes += c;
    }
  }
  return bytes;
}

// Every string capability of the entry `term`, as the system's infocmp
// lists it, extended ones included.
std::map<std::string, std::string> InfocmpStrings(const std::string& term) {
  std::map<std::string, std::string> strings;
  FILE* pipe = popen(("infocmp -1 -x " + term + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return strings;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == ',')) line.pop_back();
    if (line.empty() || line[0] != '\t') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    strings[line.substr(1, equals - 1)] = Unescape(line.substr(equals + 1));
  }
  pclose(pipe);
  return strings;
}

bool Load(const std::string& term) {
  if (cur_term != nullptr) del_curterm(cur_term);
  const int fd = open("/dev/null", O_WRONLY);
  int status = 0;
  const bool loaded = setupterm(const_cast<char*>(term.c_str()), fd, &status) == OK;
  close(fd);
  return loaded;
}

std::string Show(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, byte == 27 ? "ESC " : byte > 0x20 && byte < 0x7f ? "%c " : "0x%02x ", byte);
    text += buffer;
  }
  return text;
}

// The entries of the emulators and multiplexers the program is played in,
// and the Linux console's. Each key string the system's own entry declares
// for a key the program knows is read, and decodes as that key; where two
// of them share their bytes, as the first in the order of the capabilities.
TEST(TerminalKeyStrings, EveryKeyStringTheSystemsEntryDeclares) {
  std::string missing;
  for (const char* term : {"rxvt-unicode-256color", "st-256color", "xterm-256color", "tmux-256color", "screen", "linux",
                           "vte-256color", "alacritty", "mlterm"}) {
    SCOPED_TRACE(term);
    const std::map<std::string, std::string> declared = InfocmpStrings(term);
    if (declared.empty()) {
      // The emulators' entries come with ncurses-term, which CI installs.
      const char* ci = std::getenv("CI");
      EXPECT_FALSE(ci != nullptr && std::string(ci) == "true") << "infocmp knows no entry " << term;
      missing += std::string(missing.empty() ? "" : ", ") + term;
      continue;
    }
    ASSERT_TRUE(Load(term));

    std::vector<KeyString> expected;
    for (const KeyCapability& capability : KeyCapabilities()) {
      const auto found = declared.find(capability.name);
      if (found != declared.end()) expected.push_back({found->second, capability.key});
    }
    const std::vector<KeyString> read = TerminalKeyStrings();
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(Show(read[i].bytes), Show(expected[i].bytes));
      EXPECT_EQ(read[i].key, expected[i].key) << Show(read[i].bytes);
    }

    KeyDecoder decoder;
    std::set<std::string> distinct;
    for (const KeyString& string : read) distinct.insert(string.bytes);
    EXPECT_EQ(decoder.Learn(read), distinct.size()) << "a declared string the decoder cannot take";
    std::set<std::string> seen;
    for (const KeyString& string : read) {
      if (!seen.insert(string.bytes).second) continue;
      std::vector<Key> keys;
      for (unsigned char byte : string.bytes) decoder.Feed(byte, 0, keys);
      EXPECT_EQ(keys, std::vector<Key>{string.key}) << Show(string.bytes);
    }
  }
  if (cur_term != nullptr) del_curterm(cur_term);
  if (!missing.empty()) GTEST_SKIP() << "no terminfo entry " << missing << " (install ncurses-term)";
}

// The capabilities the reader asks for are names terminfo knows, the
// extended Ctrl forms among them: under xterm's entry each of the Ctrl
// keys is there.
TEST(TerminalKeyStrings, ReadsTheCtrlFormsOfExtendedNames) {
  ASSERT_TRUE(Load("xterm-256color"));
  std::map<std::string, Key> read;
  for (const KeyString& string : TerminalKeyStrings()) read.emplace(string.bytes, string.key);
  for (const auto& [bytes, scanCode] : std::map<std::string, int>{{"\x1b[1;5D", scan::kCtrlLeft},
                                                                   {"\x1b[1;5C", scan::kCtrlRight},
                                                                   {"\x1b[1;5F", scan::kCtrlEnd},
                                                                   {"\x1b[1;5H", scan::kCtrlHome},
                                                                   {"\x1b[5;5~", scan::kCtrlPageUp},
                                                                   {"\x1b[1;5A", scan::kCtrlUp}}) {
    EXPECT_EQ(read[bytes], ExtendedKey(scanCode)) << Show(bytes);
  }
  del_curterm(cur_term);
}

}  // namespace
}  // namespace kal::terminal
