#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace kal {
namespace {

using Keys = std::vector<Key>;

std::string Esc(const std::string& rest) { return "\x1b" + rest; }
Key Ch(char c) { return Key(1, c); }
Key Ext(int scanCode) { return ExtendedKey(scanCode); }
const Key kUnknown = ExtendedKey(scan::kUnknown);
const Key kEscape = Ch(ctrl::kEscape);
Key Alt(char letter) { return Ext(AltLetterScanCode(letter)); }

// Keys as a failure message can show them: "'a'", "^M", "<0,72>", "0xe9".
std::string Show(const Keys& keys) {
  std::string text;
  for (const Key& key : keys) {
    if (!text.empty()) text += ' ';
    if (IsExtended(key)) {
      text += "<0," + std::to_string(ScanCode(key)) + ">";
    } else if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7f) {
      text += std::string("'") + key[0] + "'";
    } else if (key.size() == 1 && key[0] >= 0 && key[0] < 0x20) {
      text += std::string("^") + static_cast<char>(key[0] + 0x40);
    } else {
      for (unsigned char c : key) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02x", c);
        text += buffer;
      }
    }
  }
  return "{" + text + "}";
}

std::string ShowBytes(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (!text.empty()) text += ' ';
    if (byte == 27) {
      text += "ESC";
    } else if (byte > 0x20 && byte < 0x7f) {
      text += static_cast<char>(byte);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "0x%02x", byte);
      text += buffer;
    }
  }
  return text;
}

// All bytes in one read, then every timeout allowed to run out; the
// decoder taught `learned` first.
Keys DecodeAtOnce(const std::string& bytes, const std::vector<KeyString>& learned = {}) {
  KeyDecoder decoder;
  decoder.Learn(learned);
  Keys out;
  for (unsigned char byte : bytes) decoder.Feed(byte, 1000, out);
  decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs, out);
  EXPECT_EQ(decoder.Deadline(), -1);
  return out;
}

struct Case {
  std::string bytes;
  Keys keys;
};

void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(ShowBytes(c.bytes));
    EXPECT_EQ(Show(DecodeAtOnce(c.bytes)), Show(c.keys));
  }
}

TEST(KeyDecoderTest, OrdinaryBytesAreTheirKeys) {
  ExpectDecodes({
      {"a", {Ch('a')}},
      {"Z7 ,.<>", {Ch('Z'), Ch('7'), Ch(' '), Ch(','), Ch('.'), Ch('<'), Ch('>')}},
      {"\r", {Ch(ctrl::kEnter)}},
      {"\n", {Ch(ctrl::kEnter)}},  // keypad Enter
      {"\x7f", {Ch(ctrl::kBackspace)}},
      {"\b", {Ch(ctrl::kBackspace)}},  // Ctrl+H
      {"\t", {Ch(ctrl::kTab)}},
      {"\x03", {Ch(ctrl::kBreak)}},
      {"\x1a", {Ch(ctrl::kSuspend)}},
      {"\x01\x1f", {Ch('\x01'), Ch('\x1f')}},
  });
}

// What tmux sends with the cursor and keypad in normal mode, on every TERM.
TEST(KeyDecoderTest, NormalModeSequences) {
  ExpectDecodes({
      {Esc("[A"), {Ext(scan::kUp)}},
      {Esc("[B"), {Ext(scan::kDown)}},
      {Esc("[C"), {Ext(scan::kRight)}},
      {Esc("[D"), {Ext(scan::kLeft)}},
      {Esc("[1~"), {Ext(scan::kHome)}},
      {Esc("[2~"), {Ext(scan::kInsert)}},
      {Esc("[3~"), {Ext(scan::kDelete)}},
      {Esc("[4~"), {Ext(scan::kEnd)}},
      {Esc("[5~"), {Ext(scan::kPageUp)}},
      {Esc("[6~"), {Ext(scan::kPageDown)}},
      {Esc("OP"), {Ext(59)}},
      {Esc("OQ"), {Ext(60)}},
      {Esc("OR"), {Ext(61)}},
      {Esc("OS"), {Ext(62)}},
      {Esc("[15~"), {Ext(63)}},
      {Esc("[17~"), {Ext(64)}},
      {Esc("[18~"), {Ext(65)}},
      {Esc("[19~"), {Ext(66)}},
      {Esc("[20~"), {Ext(67)}},
      {Esc("[21~"), {Ext(68)}},
      {Esc("[23~"), {Ext(133)}},
      {Esc("[24~"), {Ext(134)}},
      {Esc("[1;5D"), {Ext(scan::kCtrlLeft)}},
      {Esc("[1;5C"), {Ext(scan::kCtrlRight)}},
      {Esc("[1;5A"), {Ext(scan::kCtrlUp)}},
      {Esc("[1;5B"), {Ext(scan::kCtrlDown)}},
      {Esc("[1;5H"), {Ext(scan::kCtrlHome)}},
      {Esc("[1;5F"), {Ext(scan::kCtrlEnd)}},
      {Esc("[5;5~"), {Ext(scan::kCtrlPageUp)}},
      {Esc("[6;5~"), {Ext(scan::kCtrlPageDown)}},
  });
}

// After the program switches the cursor keys and keypad to application mode.
TEST(KeyDecoderTest, ApplicationModeSequences) {
  ExpectDecodes({
      {Esc("OA"), {Ext(scan::kUp)}},
      {Esc("OB"), {Ext(scan::kDown)}},
      {Esc("OC"), {Ext(scan::kRight)}},
      {Esc("OD"), {Ext(scan::kLeft)}},
      {Esc("Op") + Esc("Oq") + Esc("Or") + Esc("Os") + Esc("Ot"),
       {Ch('0'), Ch('1'), Ch('2'), Ch('3'), Ch('4')}},
      {Esc("Ou") + Esc("Ov") + Esc("Ow") + Esc("Ox") + Esc("Oy"),
       {Ch('5'), Ch('6'), Ch('7'), Ch('8'), Ch('9')}},
      {Esc("On"), {Ch('.')}},
      {Esc("OM"), {Ch(ctrl::kEnter)}},
      {Esc("Oj") + Esc("Ok") + Esc("Ol") + Esc("Om") + Esc("Oo"),
       {Ch('*'), Ch('+'), Ch(','), Ch('-'), Ch('/')}},
  });
}

// Other terminals' ways of sending the same keys.
TEST(KeyDecoderTest, OtherTerminalsVariants) {
  ExpectDecodes({
      {Esc("[[A"), {Ext(59)}},  // Linux console F1-F5
      {Esc("[[B"), {Ext(60)}},
      {Esc("[[C"), {Ext(61)}},
      {Esc("[[D"), {Ext(62)}},
      {Esc("[[E"), {Ext(63)}},
      {Esc("OH"), {Ext(scan::kHome)}},  // xterm application mode
      {Esc("OF"), {Ext(scan::kEnd)}},
      {Esc("[H"), {Ext(scan::kHome)}},
      {Esc("[F"), {Ext(scan::kEnd)}},
      {Esc("[7~"), {Ext(scan::kHome)}},  // rxvt
      {Esc("[8~"), {Ext(scan::kEnd)}},
      {Esc("[11~"), {Ext(59)}},
      {Esc("[12~"), {Ext(60)}},
      {Esc("[13~"), {Ext(61)}},
      {Esc("[14~"), {Ext(62)}},
      // Ctrl on the other forms of Home, End and the arrows.
      {Esc("[1;5~"), {Ext(scan::kCtrlHome)}},
      {Esc("[4;5~"), {Ext(scan::kCtrlEnd)}},
      {Esc("[7;5~"), {Ext(scan::kCtrlHome)}},
      {Esc("[8;5~"), {Ext(scan::kCtrlEnd)}},
      {Esc("[;5D"), {Ext(scan::kCtrlLeft)}},  // an empty field is the default 1
      {Esc("[1;1A"), {Ext(scan::kUp)}},       // modifier 1 is none
  });
}

// What st sends in the numeric keypad mode the program keeps, where its
// description lists the application mode's strings (ESC [ 3 ~, ESC [ 2 ~).
TEST(KeyDecoderTest, NumericKeypadModeVariants) {
  ExpectDecodes({
      {Esc("[P"), {Ext(scan::kDelete)}},
      {Esc("[4h"), {Ext(scan::kInsert)}},
      {Esc("[J"), {Ext(scan::kCtrlEnd)}},
      // Neighbours of those stay unknown, and ESC [ 4 stays a beginning of End.
      {Esc("[1P") + "z", {kUnknown, Ch('z')}},  // a count
      {Esc("[1;5P") + "z", {kUnknown, Ch('z')}},  // xterm's Ctrl+F1
      {Esc("[4l") + "z", {kUnknown, Ch('z')}},   // st's Shift+Insert
      {Esc("[2J") + "z", {kUnknown, Ch('z')}},   // st's Shift+Home
      {Esc("[4~") + Esc("[4;5~"), {Ext(scan::kEnd), Ext(scan::kCtrlEnd)}},
      {Esc("[4"), {kUnknown}},
  });
}

// What a terminal's description declares, read before the fixed table.
TEST(KeyDecoderTest, LearnedKeyStrings) {
  const std::vector<KeyString> rxvt = {
      {Esc("Od"), Ext(scan::kCtrlLeft)}, {Esc("Oc"), Ext(scan::kCtrlRight)},
      {Esc("[7^"), Ext(scan::kCtrlHome)}, {Esc("[8^"), Ext(scan::kCtrlEnd)},
      {Esc("[7~"), Ext(scan::kHome)},
  };
  struct LearnedCase {
    std::vector<KeyString> learned;
    std::string bytes;
    Keys keys;
  };
  const std::vector<LearnedCase> cases = {
      // rxvt-unicode's Ctrl keys, which the fixed table does not know.
      {{}, Esc("Od") + Esc("[7^"), {kUnknown, kUnknown}},
      {rxvt, Esc("Od") + Esc("Oc") + Esc("[7^") + Esc("[8^"),
       {Ext(scan::kCtrlLeft), Ext(scan::kCtrlRight), Ext(scan::kCtrlHome), Ext(scan::kCtrlEnd)}},
      // The rest of the fixed table is untouched by them.
      {rxvt, Esc("OD") + Esc("Op") + Esc("[8~") + Esc("[1;5D") + Esc("o"),
       {Ext(scan::kLeft), Ch('0'), Ext(scan::kEnd), Ext(scan::kCtrlLeft), Alt('O')}},
      // The entry's key wins where the fixed table names the same bytes
      // otherwise: a made-up End on ESC [ 1 ~, and mlterm's keypad corners,
      // which its description lays out as on a VT100 (ESC O q upper left).
      {{{Esc("[1~"), Ext(scan::kEnd)}}, Esc("[1~") + Esc("[4~"), {Ext(scan::kEnd), Ext(scan::kEnd)}},
      {{{Esc("Oq"), Ch('7')}}, Esc("Oq") + Esc("Os"), {Ch('7'), Ch('3')}},
      // A VT52's arrows are Escape and a letter, which is Alt otherwise; the
      // other case of the letter stays Alt.
      {{{Esc("A"), Ext(scan::kUp)}}, Esc("A") + Esc("a") + Esc("B"), {Ext(scan::kUp), Alt('A'), Alt('B')}},
      {{{Esc("1"), Ext(scan::kF1)}}, Esc("1"), {Ext(scan::kF1)}},
      {{{Esc("[[F"), Ext(scan::kF1 + 5)}}, Esc("[[F"), {Ext(scan::kF1 + 5)}},
      // Of two strings with the same bytes the first wins: st declares its
      // Home and its keypad's upper left both as ESC [ 1 ~.
      {{{Esc("[1~"), Ext(scan::kHome)}, {Esc("[1~"), Ch('7')}}, Esc("[1~"), {Ext(scan::kHome)}},
      // Strings that are no whole sequence are not taken: ordinary keys, a
      // beginning of one, one with a control byte inside, one past the cap.
      {{{"\x7f", Ext(scan::kDelete)}, {"\b", Ext(scan::kLeft)}, {"x", Ext(scan::kUp)}, {"", Ext(scan::kUp)}},
       "\x7f\bx", {Ch(ctrl::kBackspace), Ch(ctrl::kBackspace), Ch('x')}},
      {{{Esc(""), Ext(scan::kUp)}, {Esc("O"), Ext(scan::kUp)}, {Esc("[1;5"), Ext(scan::kUp)}},
       Esc("O") + Esc("[1;5"), {Alt('O'), kUnknown}},
      {{{Esc("[\x01"), Ext(scan::kUp)}, {Esc(Esc("[A")), Ext(scan::kDown)}, {Esc("[A") + "x", Ext(scan::kDown)}},
       Esc("[\x01") + Esc(Esc("[A")), {kUnknown, Ch('\x01'), kEscape, Ext(scan::kUp)}},
      {{{Esc("[" + std::string(40, '1') + "~"), Ext(scan::kUp)}}, Esc("[" + std::string(40, '1') + "~"), {kUnknown}},
  };
  for (const LearnedCase& c : cases) {
    SCOPED_TRACE(ShowBytes(c.bytes));
    EXPECT_EQ(Show(DecodeAtOnce(c.bytes, c.learned)), Show(c.keys));
  }
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Learn(rxvt), rxvt.size());
  EXPECT_EQ(decoder.Learn({{"\x7f", Ext(scan::kDelete)}, {Esc("Od"), Ext(scan::kLeft)}, {Esc("Ob"), Ext(scan::kCtrlDown)}}), 1u);
}

TEST(KeyDecoderTest, AltLetterInEitherCase) {
  const std::string rows = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int codes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const char upper = rows[i];
    const char lower = static_cast<char>(upper + ('a' - 'A'));
    EXPECT_EQ(AltLetterScanCode(upper), codes[i]) << upper;
    SCOPED_TRACE(std::string("Alt+") + upper);
    // ESC O alone is Alt+O only once its time is up; DecodeAtOnce waits it out.
    EXPECT_EQ(Show(DecodeAtOnce(Esc(std::string(1, upper)))), Show({Ext(codes[i])}));
    EXPECT_EQ(Show(DecodeAtOnce(Esc(std::string(1, lower)))), Show({Ext(codes[i])}));
  }
  for (char other : {'a', 'z', '1', '@', '[', ' ', '\0'}) {
    EXPECT_EQ(AltLetterScanCode(other), -1) << static_cast<int>(other);
  }
}

// Whatever cannot be made sense of is one inert key: the "z" after each
// shows that no byte of the sequence leaked out as a character.
TEST(KeyDecoderTest, UndecodableSequenceIsOneUnknownKey) {
  ExpectDecodes({
      {Esc("[x") + "z", {kUnknown, Ch('z')}},     // unknown final
      {Esc("[99~") + "z", {kUnknown, Ch('z')}},   // unknown key number
      {Esc("[~") + "z", {kUnknown, Ch('z')}},     // no key number
      {Esc("[16~") + "z", {kUnknown, Ch('z')}},   // the gap in the F-key numbers
      {Esc("[2A") + "z", {kUnknown, Ch('z')}},    // a count, not a key
      {Esc("[1;2A") + "z", {kUnknown, Ch('z')}},  // Shift+Up
      {Esc("[1;3D") + "z", {kUnknown, Ch('z')}},  // Alt+Left
      {Esc("[1;0A") + "z", {kUnknown, Ch('z')}},
      {Esc("[3;5~") + "z", {kUnknown, Ch('z')}},    // Ctrl+Delete has no code here
      {Esc("[15;5~") + "z", {kUnknown, Ch('z')}},   // nor Ctrl+F5
      {Esc("[1;5;5D") + "z", {kUnknown, Ch('z')}},  // too many fields
      {Esc("[1:5A") + "z", {kUnknown, Ch('z')}},    // sub-parameters
      {Esc("[?1A") + "z", {kUnknown, Ch('z')}},     // private marker
      {Esc("[1 ~") + "z", {kUnknown, Ch('z')}},     // intermediate byte
      {Esc("[99999999999999~") + "z", {kUnknown, Ch('z')}},
      {Esc("[[F") + "z", {kUnknown, Ch('z')}},
      {Esc("Oz") + "z", {kUnknown, Ch('z')}},
      {Esc("O5") + "z", {kUnknown, Ch('z')}},
      {Esc("1") + "z", {kUnknown, Ch('z')}},  // Alt+1
      {Esc(";") + "z", {kUnknown, Ch('z')}},
      {Esc("["), {kUnknown}},  // cut short by time
      {Esc("[1;5"), {kUnknown}},
      {Esc("[["), {kUnknown}},
  });
}

// A byte that cannot stand inside a sequence ends it and is a key itself:
// Escape followed at once by Ctrl+C or Enter loses neither.
TEST(KeyDecoderTest, SequenceCutShortByAnotherKey) {
  ExpectDecodes({
      {Esc(Esc("")), {kEscape, kEscape}},
      {Esc(Esc("[A")), {kEscape, Ext(scan::kUp)}},
      {Esc(Esc("a")), {kEscape, Alt('A')}},
      {Esc("\x03"), {kEscape, Ch(ctrl::kBreak)}},
      {Esc("\r"), {kEscape, Ch(ctrl::kEnter)}},
      {Esc("\x7f"), {kEscape, Ch(ctrl::kBackspace)}},
      {Esc("[1") + Esc("[A"), {kUnknown, Ext(scan::kUp)}},
      {Esc("[1;5\x03"), {kUnknown, Ch(ctrl::kBreak)}},
      {Esc("[[\r"), {kUnknown, Ch(ctrl::kEnter)}},
      {Esc("O") + Esc("OA"), {Alt('O'), Ext(scan::kUp)}},
      {"x" + Esc("[C") + "y" + Esc("OB"), {Ch('x'), Ext(scan::kRight), Ch('y'), Ext(scan::kDown)}},
  });
}

TEST(KeyDecoderTest, LongGarbageRunIsOneUnknownKey) {
  const std::string digits(200, '1');
  ExpectDecodes({
      {Esc("[" + digits + "A") + "z", {kUnknown, Ch('z')}},
      {Esc("[" + digits) + "z", {kUnknown}},  // "z" is the final byte of the run
      {Esc("[" + digits), {kUnknown}},
      {Esc("[" + digits) + "\r", {kUnknown, Ch(ctrl::kEnter)}},
      {Esc("[" + digits) + Esc("[D"), {kUnknown, Ext(scan::kLeft)}},
  });
  // The longest sequence within the cap is still decoded.
  auto padded = [](std::size_t zeros) { return Esc("[" + std::string(zeros, '0') + "1~"); };
  ExpectDecodes({
      {padded(KeyDecoder::kMaxSequenceBytes - 4), {Ext(scan::kHome)}},
      {padded(KeyDecoder::kMaxSequenceBytes - 3), {kUnknown}},
  });
}

// Bytes with the times they arrive; Expire is called only where asked.
struct Timed {
  std::string bytes;
  long long atMs;
};

Keys FeedTimed(KeyDecoder& decoder, const std::vector<Timed>& events) {
  Keys out;
  for (const Timed& event : events) {
    for (unsigned char byte : event.bytes) decoder.Feed(byte, event.atMs, out);
  }
  return out;
}

// A learned string is timed as every sequence is: ESC O and a late "d" are
// Alt+O and a "d".
TEST(KeyDecoderTest, LearnedStringsKeepTheEscapeTimeout) {
  KeyDecoder decoder;
  decoder.Learn({{Esc("Od"), Ext(scan::kCtrlLeft)}, {Esc("A"), Ext(scan::kUp)}});
  Keys out = FeedTimed(decoder, {{Esc("O"), 0}, {"d", 49}, {Esc("O"), 100}, {"d", 150}, {Esc(""), 300}});
  decoder.Expire(349, out);
  EXPECT_EQ(Show(out), Show({Ext(scan::kCtrlLeft), Alt('O'), Ch('d')}));
  out = FeedTimed(decoder, {{"A", 349}});
  EXPECT_EQ(Show(out), Show({Ext(scan::kUp)}));
  out = FeedTimed(decoder, {{Esc(""), 400}, {"A", 450}});
  decoder.Expire(500, out);
  EXPECT_EQ(Show(out), Show({kEscape, Ch('A')}));
}

TEST(KeyDecoderTest, LoneEscapeComesOutWhenItsTimeIsUp) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Deadline(), -1);
  Keys out = FeedTimed(decoder, {{Esc(""), 100}});
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoder.Deadline(), 150);
  decoder.Expire(149, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(150, out);
  EXPECT_EQ(Show(out), Show({kEscape}));
  EXPECT_EQ(decoder.Deadline(), -1);
  decoder.Expire(1000, out);
  EXPECT_EQ(out.size(), 1u);
}

TEST(KeyDecoderTest, EscapeAndNextByteTellAltFromEscapeByTimeAlone) {
  struct TimedCase {
    std::vector<Timed> events;
    Keys keys;
  };
  const std::vector<TimedCase> cases = {
      {{{Esc(""), 0}, {"a", 49}}, {Alt('A')}},
      {{{Esc(""), 0}, {"a", 50}}, {kEscape, Ch('a')}},
      // Typed ahead long before the letter, Escape stays Escape.
      {{{Esc(""), 0}, {"x", 5000}}, {kEscape, Ch('x')}},
      {{{Esc(""), 0}, {"[A", 49}}, {Ext(scan::kUp)}},
      {{{Esc(""), 0}, {"[A", 50}}, {kEscape, Ch('['), Ch('A')}},
      // The time runs from the last byte, not the first.
      {{{Esc(""), 0}, {"[", 40}, {"A", 89}}, {Ext(scan::kUp)}},
      {{{Esc(""), 0}, {"[", 40}, {"A", 90}}, {kUnknown, Ch('A')}},
      {{{Esc("[1;"), 0}, {"5", 30}, {"D", 79}}, {Ext(scan::kCtrlLeft)}},
      {{{Esc("O"), 0}, {"A", 50}}, {Alt('O'), Ch('A')}},
      {{{Esc(""), 0}, {Esc(""), 10}, {"a", 59}}, {kEscape, Alt('A')}},
      {{{Esc(""), 0}, {Esc(""), 10}, {"a", 60}}, {kEscape, kEscape, Ch('a')}},
  };
  for (const TimedCase& c : cases) {
    std::string trace;
    for (const Timed& event : c.events)
      trace += ShowBytes(event.bytes) + " @" + std::to_string(event.atMs) + "; ";
    SCOPED_TRACE(trace);
    KeyDecoder decoder;
    Keys out = FeedTimed(decoder, c.events);
    decoder.Expire(c.events.back().atMs + KeyDecoder::kEscapeTimeoutMs, out);
    EXPECT_EQ(Show(out), Show(c.keys));
  }
}

TEST(KeyDecoderTest, SecondEscapeWithinTimeoutEmitsFirstAndWaitsAnew) {
  KeyDecoder decoder;
  Keys out = FeedTimed(decoder, {{Esc(""), 0}, {Esc(""), 10}});
  EXPECT_EQ(Show(out), Show({kEscape}));
  EXPECT_EQ(decoder.Deadline(), 60);
  decoder.Expire(59, out);
  EXPECT_EQ(out.size(), 1u);
  decoder.Expire(60, out);
  EXPECT_EQ(Show(out), Show({kEscape, kEscape}));
}

TEST(KeyDecoderTest, SwallowedGarbageOwesNoFurtherKey) {
  KeyDecoder decoder;
  Keys out = FeedTimed(decoder, {{Esc("[" + std::string(100, ';')), 0}});
  EXPECT_EQ(Show(out), Show({kUnknown}));
  EXPECT_EQ(decoder.Deadline(), -1);
  // The rest of the run, however late, is still swallowed until its final
  // byte or until its time is up.
  EXPECT_TRUE(FeedTimed(decoder, {{"999~", 30}}).empty());
  Keys later = FeedTimed(decoder, {{Esc("[" + std::string(40, '9')), 100}, {"A", 200}});
  EXPECT_EQ(Show(later), Show({kUnknown, Ch('A')}));
}

// Key strings of a description, as rxvt-unicode's and a VT52's declare them.
const std::vector<KeyString> kLearned = {
    {Esc("Od"), Ext(scan::kCtrlLeft)}, {Esc("[7^"), Ext(scan::kCtrlHome)}, {Esc("A"), Ext(scan::kUp)}};

// Every key the decoder knows, with the bytes that send it, once taught
// kLearned.
std::vector<Case> KnownKeys() {
  std::vector<Case> keys = {
      {Esc(""), {kEscape}},
      {Esc("O"), {Alt('O')}},
      {Esc("m"), {Alt('M')}},
      {Esc("Q"), {Alt('Q')}},
      {"a", {Ch('a')}},
      {"[", {Ch('[')}},
      {"O", {Ch('O')}},
      {"~", {Ch('~')}},
      {"5", {Ch('5')}},
      {"\r", {Ch('\r')}},
      {"\n", {Ch('\r')}},
      {"\x7f", {Ch('\b')}},
      {"\x03", {Ch('\x03')}},
      {"\xe9", {Ch('\xe9')}},
      {Esc("[A"), {Ext(scan::kUp)}},
      {Esc("OD"), {Ext(scan::kLeft)}},
      {Esc("[3~"), {Ext(scan::kDelete)}},
      {Esc("[24~"), {Ext(134)}},
      {Esc("[[E"), {Ext(63)}},
      {Esc("[1;5C"), {Ext(scan::kCtrlRight)}},
      {Esc("[6;5~"), {Ext(scan::kCtrlPageDown)}},
      {Esc("Op"), {Ch('0')}},
      {Esc("OM"), {Ch('\r')}},
      {Esc("[H"), {Ext(scan::kHome)}},
      {Esc("OS"), {Ext(62)}},
      {Esc("[P"), {Ext(scan::kDelete)}},
      {Esc("[4h"), {Ext(scan::kInsert)}},
      {Esc("Od"), {Ext(scan::kCtrlLeft)}},
      {Esc("[7^"), {Ext(scan::kCtrlHome)}},
      {Esc("A"), {Ext(scan::kUp)}},
  };
  return keys;
}

// Runs timed bytes as a terminal loop would, in one of two ways: feeding
// only, or also waking at every deadline before the next byte. Both must
// give the same keys.
Keys Drive(const std::vector<std::pair<unsigned char, long long>>& bytes, bool wakeAtDeadlines) {
  KeyDecoder decoder;
  decoder.Learn(kLearned);
  Keys out;
  for (const auto& [byte, atMs] : bytes) {
    if (wakeAtDeadlines) {
      for (long long due = decoder.Deadline(); due != -1 && due <= atMs; due = decoder.Deadline()) {
        decoder.Expire(due, out);
      }
    }
    decoder.Feed(byte, atMs, out);
  }
  decoder.Expire(bytes.empty() ? 0 : bytes.back().second + KeyDecoder::kEscapeTimeoutMs, out);
  EXPECT_EQ(decoder.Deadline(), -1);
  return out;
}

TEST(KeyDecoderTest, RandomStreamKeepsEveryKeyExactlyOnce) {
  const std::vector<Case> known = KnownKeys();
  const std::string likely = "\x1b\x1b\x1b[[O;;0159~ADPpz\r\x03";
  std::mt19937 random(20240601);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::pair<unsigned char, long long>> garbage;
    std::vector<std::pair<unsigned char, long long>> stream;
    long long now = 0;
    const int garbageLength = below(40);
    for (int i = 0; i < garbageLength; ++i) {
      now += below(3) == 0 ? below(70) : 0;
      unsigned char byte = below(3) == 0
                               ? static_cast<unsigned char>(below(256))
                               : static_cast<unsigned char>(likely[below(static_cast<int>(likely.size()))]);
      garbage.emplace_back(byte, now);
    }
    // However the garbage ended, a quiet spell settles it.
    now += KeyDecoder::kEscapeTimeoutMs + below(100);

    Keys expected = Drive(garbage, false);
    stream = garbage;
    const int keyCount = 1 + below(30);
    for (int k = 0; k < keyCount; ++k) {
      const Case& key = known[below(static_cast<int>(known.size()))];
      for (std::size_t i = 0; i < key.bytes.size(); ++i) {
        if (i > 0) now += below(KeyDecoder::kEscapeTimeoutMs);
        stream.emplace_back(static_cast<unsigned char>(key.bytes[i]), now);
      }
      expected.insert(expected.end(), key.keys.begin(), key.keys.end());
      // A key that is a beginning of longer ones is known only by the quiet
      // after it.
      KeyDecoder probe;
      probe.Learn(kLearned);
      Keys ignored;
      for (unsigned char byte : key.bytes) probe.Feed(byte, 0, ignored);
      const int leastGap = probe.Deadline() == -1 ? 0 : KeyDecoder::kEscapeTimeoutMs;
      now += leastGap + below(120);
    }
    EXPECT_EQ(Show(Drive(stream, false)), Show(expected));
    EXPECT_EQ(Show(Drive(stream, true)), Show(expected));
  }
}

}  // namespace
}  // namespace kal
