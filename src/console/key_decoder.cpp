#include "console/key_decoder.h"

#include <cctype>
#include <utility>

#include "console/hot.h"

namespace kal {

namespace {

constexpr unsigned char kEsc = 27;

Key OrdinaryKey(char c) { return Key(1, c); }

// Bytes that can stand inside an escape sequence. Anything else (a control
// byte, DEL, a byte above ASCII) cuts the sequence short and is a key of its
// own, so Ctrl+C or Enter typed hard on the heels of Escape is never lost.
bool IsSequenceByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7e; }
bool IsCsiParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }

// `ESC [ n ~` keys by their number n.
struct TildeKey {
  int number;
  int scanCode;
};
constexpr TildeKey kTildeKeys[] = {
    {1, scan::kHome},                                             // tmux, the Linux console
    {2, scan::kInsert},  {3, scan::kDelete},   {4, scan::kEnd},   // tmux, the Linux console
    {5, scan::kPageUp},  {6, scan::kPageDown}, {7, scan::kHome},  // rxvt
    {8, scan::kEnd},                                              // rxvt
    {11, scan::kF1},                                              // rxvt and old xterm send F1-F4 this way
    {12, scan::kF1 + 1}, {13, scan::kF1 + 2},  {14, scan::kF1 + 3},
    {15, scan::kF1 + 4}, {17, scan::kF1 + 5},  // the VT220 numbering skips 16 and 22 between key groups
    {18, scan::kF1 + 6}, {19, scan::kF1 + 7},  {20, scan::kF1 + 8},
    {21, scan::kF10},    {23, scan::kF11},     {24, scan::kF12},
};

// `ESC [ X` and `ESC [ 1 ; m X` keys by their final byte X.
struct LetterKey {
  char final;
  int scanCode;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', scan::kUp},   {'B', scan::kDown}, {'C', scan::kRight},
    {'D', scan::kLeft}, {'H', scan::kHome},  // xterm in normal cursor mode, and with modifiers
    {'F', scan::kEnd},
};

// `ESC O X` keys by their final byte X: cursor keys in application mode,
// F1-F4, and the numeric keypad in application mode, whose keys are
// ordinary characters to the games (they read keypad digits as digits).
struct Ss3Key {
  char final;
  int scanCode;   // an extended key, or
  char ordinary;  // an ordinary one when `scanCode` is -1
};
constexpr Ss3Key kSs3Keys[] = {
    {'A', scan::kUp, 0},  // arrows once the cursor keys are in application mode
    {'B', scan::kDown, 0},   {'C', scan::kRight, 0},  {'D', scan::kLeft, 0},
    {'H', scan::kHome, 0},                         // xterm's Home and End in application mode
    {'F', scan::kEnd, 0},    {'P', scan::kF1, 0},  // F1-F4 in every mode
    {'Q', scan::kF1 + 1, 0}, {'R', scan::kF1 + 2, 0}, {'S', scan::kF1 + 3, 0},
    {'p', -1, '0'},  // keypad digits once the keypad is in application mode
    {'q', -1, '1'},          {'r', -1, '2'},          {'s', -1, '3'},
    {'t', -1, '4'},          {'u', -1, '5'},          {'v', -1, '6'},
    {'w', -1, '7'},          {'x', -1, '8'},          {'y', -1, '9'},
    {'n', -1, '.'},          {'M', -1, ctrl::kEnter},  // keypad Enter
    {'j', -1, '*'},          {'k', -1, '+'},          {'l', -1, ','},
    {'m', -1, '-'},          {'o', -1, '/'},
};

// The Ctrl form of a key, for the xterm modifier parameter 5; -1 when the
// PC keyboard gives that key no Ctrl code of its own.
int CtrlScanCode(int scanCode) {
  static constexpr std::pair<int, int> kCtrlKeys[] = {
      {scan::kLeft, scan::kCtrlLeft},     {scan::kRight, scan::kCtrlRight},
      {scan::kUp, scan::kCtrlUp},         {scan::kDown, scan::kCtrlDown},
      {scan::kHome, scan::kCtrlHome},     {scan::kEnd, scan::kCtrlEnd},
      {scan::kPageUp, scan::kCtrlPageUp}, {scan::kPageDown, scan::kCtrlPageDown},
  };
  for (const auto& [plain, withCtrl] : kCtrlKeys) {
    if (plain == scanCode) return withCtrl;
  }
  return -1;
}

// Applies an xterm modifier parameter: 1 is no modifier, 5 is Ctrl. Shift,
// Alt and their mixtures have no codes the games know, so those keys are
// unknown rather than passed off as the plain key.
Key WithModifier(int scanCode, int modifier) {
  if (modifier == 1) return ExtendedKey(scanCode);
  if (modifier == 5) {
    int withCtrl = CtrlScanCode(scanCode);
    if (withCtrl >= 0) return ExtendedKey(withCtrl);
  }
  return ExtendedKey(scan::kUnknown);
}

// Whole `ESC [ parameters final` sequences that emulators send in the
// numeric keypad mode the program keeps, where their descriptions list
// the application mode's strings instead.
struct WholeCsiKey {
  const char* parameters;
  char final;
  int scanCode;
};
constexpr WholeCsiKey kWholeCsiKeys[] = {
    {"", 'P', scan::kDelete},    // st (its description says ESC [ 3 ~)
    {"4", 'h', scan::kInsert},   // st (its description says ESC [ 2 ~)
    {"", 'J', scan::kCtrlEnd},   // st
};

// Decodes a complete `ESC [ parameters final`. Only decimal parameters
// separated by ";" occur in the keys we know: private markers, intermediate
// bytes and sub-parameters make the sequence unknown.
Key DecodeCsi(const std::string& parameters, char final) {
  const Key unknown = ExtendedKey(scan::kUnknown);
  for (const WholeCsiKey& key : kWholeCsiKeys) {
    if (key.final == final && parameters == key.parameters) return ExtendedKey(key.scanCode);
  }
  // At most two fields: the key number and the modifier. An empty field is
  // the default, as everywhere in these sequences.
  int fields[2] = {-1, -1};
  int count = 0;
  bool inField = false;
  for (char c : parameters) {
    if (c == ';') {
      if (++count >= 2) return unknown;
      inField = false;
    } else if (c >= '0' && c <= '9') {
      int& field = fields[count];
      if (!inField) field = 0;
      inField = true;
      // Any number past the table's largest is as unknown as it is long.
      if (field < 1000) field = field * 10 + (c - '0');
    } else {
      return unknown;
    }
  }
  const int modifier = fields[1] < 0 ? 1 : fields[1];

  if (final == '~') {
    for (const TildeKey& key : kTildeKeys) {
      if (key.number == fields[0]) return WithModifier(key.scanCode, modifier);
    }
    return unknown;
  }
  // With a modifier xterm writes the key number 1 before it; any other
  // number would be a count, which no key sends.
  if (fields[0] > 1) return unknown;
  for (const LetterKey& key : kCsiLetterKeys) {
    if (key.final == final) return WithModifier(key.scanCode, modifier);
  }
  return unknown;
}

Key DecodeSs3(unsigned char final) {
  for (const Ss3Key& key : kSs3Keys) {
    if (static_cast<unsigned char>(key.final) == final) {
      return key.scanCode >= 0 ? ExtendedKey(key.scanCode) : OrdinaryKey(key.ordinary);
    }
  }
  return ExtendedKey(scan::kUnknown);
}

Key AltKey(unsigned char letter) {
  return ExtendedKey(AltLetterScanCode(static_cast<char>(std::toupper(letter))));
}

bool IsLetter(unsigned char byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; }

}  // namespace

std::size_t KeyDecoder::Learn(const std::vector<KeyString>& strings) {
  std::size_t taken = 0;
  for (const KeyString& string : strings) {
    if (string.bytes.size() < 2 || string.bytes[0] != static_cast<char>(kEsc)) continue;
    // Read by the fixed grammar alone, the string must end one sequence
    // exactly at its last byte and leave nothing waiting.
    KeyDecoder grammar;
    std::vector<Key> keys;
    bool whole = true;
    for (std::size_t i = 0; i < string.bytes.size() && whole; ++i) {
      grammar.Feed(static_cast<unsigned char>(string.bytes[i]), 0, keys);
      whole = keys.size() == (i + 1 == string.bytes.size() ? 1u : 0u);
    }
    if (!whole || grammar.state_ != State::kIdle) continue;
    if (learned_.emplace(string.bytes, string.key).second) ++taken;
  }
  return taken;
}

KAL_HOT void KeyDecoder::Feed(unsigned char byte, long long nowMs, std::vector<Key>& out) {
  // A byte that comes late belongs to a new key: whatever waited before it
  // is settled first, exactly as Expire would have settled it.
  if (state_ != State::kIdle && nowMs - lastMs_ >= kEscapeTimeoutMs) Resolve(out);
  lastMs_ = nowMs;

  if (state_ != State::kIdle && !IsSequenceByte(byte)) {
    Resolve(out);
    Start(byte, out);
    return;
  }
  switch (state_) {
    case State::kIdle: Start(byte, out); return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        pending_ += static_cast<char>(byte);
      } else if (byte == 'O') {
        state_ = State::kSs3;
        pending_ += static_cast<char>(byte);
      } else if (IsLetter(byte)) {
        FinishSequence(byte, AltKey(byte), out);
      } else {
        // Alt with a digit or a sign: the games give it no code.
        FinishSequence(byte, ExtendedKey(scan::kUnknown), out);
      }
      return;
    case State::kCsi:
      // ESC [ [ is not a complete sequence with final "[": the Linux console
      // sends its F1-F5 that way.
      if (byte == '[' && pending_.size() == 2) {
        state_ = State::kLinuxF;
        pending_ += static_cast<char>(byte);
      } else if (IsCsiParameterOrIntermediate(byte)) {
        pending_ += static_cast<char>(byte);
        if (pending_.size() >= kMaxSequenceBytes) {
          Finish(ExtendedKey(scan::kUnknown), out);
          state_ = State::kDiscard;
        }
      } else {
        FinishSequence(byte, DecodeCsi(pending_.substr(2), static_cast<char>(byte)), out);
      }
      return;
    case State::kSs3: FinishSequence(byte, DecodeSs3(byte), out); return;
    case State::kLinuxF:
      FinishSequence(byte, ExtendedKey(byte >= 'A' && byte <= 'E' ? scan::kF1 + (byte - 'A') : scan::kUnknown),
                     out);
      return;
    case State::kDiscard:
      if (!IsCsiParameterOrIntermediate(byte)) state_ = State::kIdle;
      return;
  }
}

KAL_HOT void KeyDecoder::Expire(long long nowMs, std::vector<Key>& out) {
  if (state_ != State::kIdle && nowMs - lastMs_ >= kEscapeTimeoutMs) Resolve(out);
}

KAL_HOT long long KeyDecoder::Deadline() const {
  // A sequence being swallowed owes no key, so nothing needs waking for it.
  if (state_ == State::kIdle || state_ == State::kDiscard) return -1;
  return lastMs_ + kEscapeTimeoutMs;
}

void KeyDecoder::Start(unsigned char byte, std::vector<Key>& out) {
  switch (byte) {
    case kEsc:
      state_ = State::kEscape;
      pending_.assign(1, static_cast<char>(kEsc));
      return;
    case '\n':  // the keypad's Enter, and Enter wherever the terminal maps CR
      out.push_back(OrdinaryKey(ctrl::kEnter));
      return;
    case 127:  // the Backspace key of most terminals sends DEL
      out.push_back(OrdinaryKey(ctrl::kBackspace));
      return;
    default: out.push_back(OrdinaryKey(static_cast<char>(byte))); return;
  }
}

void KeyDecoder::Resolve(std::vector<Key>& out) {
  switch (state_) {
    case State::kIdle:
    case State::kDiscard: break;
    case State::kEscape: out.push_back(OrdinaryKey(ctrl::kEscape)); break;
    case State::kSs3:
      // Alt+O sends ESC O and nothing after it.
      out.push_back(AltKey('O'));
      break;
    case State::kCsi:
    case State::kLinuxF: out.push_back(ExtendedKey(scan::kUnknown)); break;
  }
  state_ = State::kIdle;
  pending_.clear();
}

void KeyDecoder::FinishSequence(unsigned char byte, Key fixed, std::vector<Key>& out) {
  if (!learned_.empty()) {
    pending_ += static_cast<char>(byte);
    if (auto found = learned_.find(pending_); found != learned_.end()) fixed = found->second;
  }
  Finish(std::move(fixed), out);
}

void KeyDecoder::Finish(Key key, std::vector<Key>& out) {
  out.push_back(std::move(key));
  state_ = State::kIdle;
  pending_.clear();
}

}  // namespace kal
