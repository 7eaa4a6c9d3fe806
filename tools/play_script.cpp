// Plays a key script on the virtual clock and prints the screen it leads
// to, so that the browser edition and the scripted platform are checked
// against one truth: the browser tests play the same script in Chromium and
// compare #screen with this output row for row.
//
// Usage: play_script SCRIPT. A script has one step a line:
//   when TEXT   waits until the screen shows TEXT
//   type KEYS   types KEYS: characters as themselves, {Name} a named key
//               ({Enter}, {ArrowLeft}, {Control+ArrowLeft}, {F1} ...)
//   show TEXT   waits until every key typed has been taken and the screen
//               shows TEXT, prints it and stops
// Blank lines and lines starting with "#" are skipped. The output is the 25
// rows, then "cursor ROW COLUMN", then "ended STATUS" if the program ended.
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random_source.h"
#include "games/game_table.h"
#include "shell/shell.h"
#include "support/scripted_platform.h"

namespace {

using kal::Key;

struct Step {
  enum class Kind { When, Type, Show } kind;
  std::string text;
  int line;
};

// The named keys a script may use, by the names the browser gives them.
const std::map<std::string, Key>& NamedKeys() {
  using kal::ExtendedKey;
  namespace scan = kal::scan;
  static const std::map<std::string, Key> keys = {
      {"Enter", Key(1, kal::ctrl::kEnter)},
      {"Escape", Key(1, kal::ctrl::kEscape)},
      {"Backspace", Key(1, kal::ctrl::kBackspace)},
      {"Tab", Key(1, kal::ctrl::kTab)},
      {"Control+C", Key(1, kal::ctrl::kBreak)},
      {"ArrowUp", ExtendedKey(scan::kUp)},
      {"ArrowDown", ExtendedKey(scan::kDown)},
      {"ArrowLeft", ExtendedKey(scan::kLeft)},
      {"ArrowRight", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"PageUp", ExtendedKey(scan::kPageUp)},
      {"PageDown", ExtendedKey(scan::kPageDown)},
      {"Insert", ExtendedKey(scan::kInsert)},
      {"Delete", ExtendedKey(scan::kDelete)},
      {"Control+ArrowLeft", ExtendedKey(scan::kCtrlLeft)},
      {"Control+ArrowRight", ExtendedKey(scan::kCtrlRight)},
      {"Control+End", ExtendedKey(scan::kCtrlEnd)},
      {"F1", ExtendedKey(scan::kF1)},
      {"F10", ExtendedKey(scan::kF10)},
      {"F12", ExtendedKey(scan::kF12)},
      // The keypad with Num Lock on types its digits.
      {"Numpad0", Key(1, '0')}, {"Numpad1", Key(1, '1')}, {"Numpad2", Key(1, '2')},
      {"Numpad3", Key(1, '3')}, {"Numpad4", Key(1, '4')}, {"Numpad5", Key(1, '5')},
      {"Numpad6", Key(1, '6')}, {"Numpad7", Key(1, '7')}, {"Numpad8", Key(1, '8')},
      {"Numpad9", Key(1, '9')},
  };
  return keys;
}

struct BadScript {
  std::string why;
};

std::vector<Key> ParseKeys(const std::string& text, int line) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      keys.emplace_back(1, text[i]);
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string::npos) throw BadScript{"line " + std::to_string(line) + ": '{' without '}'"};
    const std::string name = text.substr(i + 1, close - i - 1);
    const auto found = NamedKeys().find(name);
    if (found == NamedKeys().end()) throw BadScript{"line " + std::to_string(line) + ": unknown key {" + name + "}"};
    keys.push_back(found->second);
    i = close;
  }
  return keys;
}

std::vector<Step> ReadScript(std::istream& in) {
  std::vector<Step> steps;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    const std::string word = text.substr(0, text.find(' '));
    const std::string rest = text.size() > word.size() ? text.substr(word.size() + 1) : "";
    if (word == "when") {
      steps.push_back({Step::Kind::When, rest, line});
    } else if (word == "type") {
      ParseKeys(rest, line);
      steps.push_back({Step::Kind::Type, rest, line});
    } else if (word == "show") {
      steps.push_back({Step::Kind::Show, rest, line});
    } else {
      throw BadScript{"line " + std::to_string(line) + ": a step is when, type or show, not '" + word + "'"};
    }
  }
  return steps;
}

// Thrown from the platform's event hook once the script's last screen shows.
struct Shown {};

// The scripted platform, counting the keys the program has taken, so that
// a script's last screen is the one its keys lead to.
class CountingPlatform : public kal::test::ScriptedPlatform {
 public:
  void Press(const Key& key) {
    Type(key);
    ++typed_;
  }
  bool AllTaken() const { return taken_ == typed_; }
  Key TakeKey() override { return Count(ScriptedPlatform::TakeKey()); }
  Key WaitKey() override { return Count(ScriptedPlatform::WaitKey()); }

 private:
  Key Count(Key key) {
    if (!key.empty()) ++taken_;
    return key;
  }
  long typed_ = 0;
  long taken_ = 0;
};

void Print(const kal::Screen& screen, const int* status) {
  for (int r = 1; r <= kal::Screen::kRows; ++r) std::cout << screen.Row(r) << '\n';
  std::cout << "cursor " << screen.CursorRow() << ' ' << screen.VisibleCursorColumn() << '\n';
  if (status != nullptr) std::cout << "ended " << *status << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: play_script SCRIPT\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "play_script: cannot read " << argv[1] << '\n';
    return 2;
  }
  std::vector<Step> steps;
  try {
    steps = ReadScript(file);
  } catch (const BadScript& bad) {
    std::cerr << "play_script: " << argv[1] << ": " << bad.why << '\n';
    return 2;
  }

  CountingPlatform platform;
  kal::Console console(platform);
  kal::RandomSource random;
  kal::Program program(console, random);
  std::size_t next = 0;
  // At every wait the program makes, the script goes on as far as the
  // screen allows: keys are typed the moment their text is seen, as the
  // browser tests type them.
  platform.onEvent = [&](const kal::Screen& screen, const kal::test::ScriptedPlatform::Event&) {
    while (next < steps.size()) {
      const Step& step = steps[next];
      if (step.kind == Step::Kind::Type) {
        for (const Key& key : ParseKeys(step.text, step.line)) platform.Press(key);
      } else if (screen.Dump().find(step.text) == std::string::npos ||
                 (step.kind == Step::Kind::Show && !platform.AllTaken())) {
        return;
      } else if (step.kind == Step::Kind::Show) {
        Print(screen, nullptr);
        throw Shown{};
      }
      ++next;
    }
  };
  try {
    const int status = kal::RunShell(program, kal::AllGames());
    Print(console.screen(), &status);
  } catch (const Shown&) {
  } catch (const kal::ProgramEnd& end) {
    Print(console.screen(), &end.status);
  } catch (const kal::test::ScriptEnd&) {
    const Step& stuck = steps[next < steps.size() ? next : steps.size() - 1];
    std::cerr << "play_script: " << argv[1] << ": the script ran out at line " << stuck.line << " ("
              << stuck.text << ")\n";
    Print(console.screen(), nullptr);
    return 1;
  }
  return 0;
}
