// The terminal key decoder, taught some key strings of a terminal's
// description, fed any bytes at any times. Every byte sequence
// becomes keys and nothing stays pending once its time is up; waking at
// each deadline or only when bytes come gives the same keys; and valid keys
// sent after the garbage, each with the quiet a terminal leaves after a key
// press, come out exactly once, in order. The keys then go through the
// keyboard queue, taken at a pace of the input's choosing, as the terminal
// does: what is kept comes out whole and in order, what finds the queue
// full is dropped, Ctrl+C empties it, and the bell is owed once a run of
// drops.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/key_decoder.h"
#include "console/key_queue.h"

namespace {

using kal::ExtendedKey;
using kal::Key;
using kal::KeyDecoder;
using Keys = std::vector<Key>;
using Bytes = std::vector<std::pair<unsigned char, long long>>;
namespace scan = kal::scan;

std::string Esc(const std::string& rest) { return "\x1b" + rest; }
Key Ch(char c) { return Key(1, c); }
Key Alt(char letter) { return ExtendedKey(kal::AltLetterScanCode(letter)); }

struct KnownKey {
  std::string bytes;
  Key key;
};

// Key strings of a description, as rxvt-unicode's and a VT52's declare
// them: a sequence the fixed table does not know, one it reads otherwise,
// and one that is Alt+A without it.
const std::vector<kal::KeyString> kLearned = {
    {Esc("Od"), ExtendedKey(scan::kCtrlLeft)},
    {Esc("[7^"), ExtendedKey(scan::kCtrlHome)},
    {Esc("A"), ExtendedKey(scan::kUp)},
};

// Every kind of key the decoder knows, with the bytes a terminal sends for
// it: ordinary bytes, the lone Escape and Alt forms, CSI, SS3 and the Linux
// console's function keys, bytes above ASCII, and the learned strings.
const std::vector<KnownKey>& KnownKeys() {
  static const std::vector<KnownKey> keys = {
      {Esc(""), Ch('\x1b')},
      {Esc("O"), Alt('O')},
      {Esc("m"), Alt('M')},
      {Esc("Q"), Alt('Q')},
      {"a", Ch('a')},
      {"[", Ch('[')},
      {"O", Ch('O')},
      {"~", Ch('~')},
      {"5", Ch('5')},
      {"\r", Ch('\r')},
      {"\n", Ch('\r')},
      {"\x7f", Ch('\b')},
      {"\x03", Ch('\x03')},
      {"\xe9", Ch('\xe9')},
      {Esc("[A"), ExtendedKey(scan::kUp)},
      {Esc("OD"), ExtendedKey(scan::kLeft)},
      {Esc("[3~"), ExtendedKey(scan::kDelete)},
      {Esc("[24~"), ExtendedKey(scan::kF12)},
      {Esc("[[E"), ExtendedKey(scan::kF1 + 4)},
      {Esc("[1;5C"), ExtendedKey(scan::kCtrlRight)},
      {Esc("[6;5~"), ExtendedKey(scan::kCtrlPageDown)},
      {Esc("Op"), Ch('0')},
      {Esc("OM"), Ch('\r')},
      {Esc("[H"), ExtendedKey(scan::kHome)},
      {Esc("OS"), ExtendedKey(scan::kF1 + 3)},
      {Esc("[99~"), ExtendedKey(scan::kUnknown)},
      {Esc("[P"), ExtendedKey(scan::kDelete)},
      {Esc("[4h"), ExtendedKey(scan::kInsert)},
      {Esc("Od"), ExtendedKey(scan::kCtrlLeft)},
      {Esc("[7^"), ExtendedKey(scan::kCtrlHome)},
      {Esc("A"), ExtendedKey(scan::kUp)},
  };
  return keys;
}

[[noreturn]] void Fail(const char* what, const Bytes& bytes) {
  std::fprintf(stderr, "key decoder: %s; bytes (value@ms):", what);
  for (const auto& [byte, atMs] : bytes) std::fprintf(stderr, " %02x@%lld", byte, atMs);
  std::fprintf(stderr, "\n");
  std::abort();
}

// Runs timed bytes as the terminal loop does, either feeding only or also
// waking at every deadline before the next byte; then lets the time run out.
Keys Drive(const Bytes& bytes, bool wakeAtDeadlines) {
  KeyDecoder decoder;
  decoder.Learn(kLearned);
  Keys out;
  for (const auto& [byte, atMs] : bytes) {
    if (wakeAtDeadlines) {
      for (long long due = decoder.Deadline(); due != -1 && due <= atMs; due = decoder.Deadline()) {
        const std::size_t before = out.size();
        decoder.Expire(due, out);
        if (decoder.Deadline() == due && out.size() == before) Fail("a deadline that never passes", bytes);
      }
    }
    decoder.Feed(byte, atMs, out);
  }
  const long long end = bytes.empty() ? 0 : bytes.back().second;
  decoder.Expire(end + KeyDecoder::kEscapeTimeoutMs, out);
  if (decoder.Deadline() != -1) Fail("bytes still pending after their time", bytes);
  return out;
}

bool SameKeys(const Keys& a, const Keys& b) { return a == b; }

// Pushes `keys` into a KeyQueue beside a plain model of it, taking some
// keys after some pushes as `pace` says (0: none until the end, a flood),
// the keys coming 0, 30, 60, 90 or 120 ms apart.
void CheckQueue(const Keys& keys, unsigned char pace, const Bytes& bytes) {
  kal::KeyQueue queue;
  std::deque<Key> model;
  bool owed = false;
  double lastBellMs = -1e9;
  const std::size_t every = pace % 8 + 1, taken = (pace / 8) % 4;
  const double gapMs = (pace / 32) % 5 * 30.0;
  auto take = [&] {
    const Key key = queue.Pop();
    if (model.empty()) {
      if (!key.empty()) Fail("a key out of an empty queue", bytes);
      return;
    }
    if (key != model.front()) Fail("the queue changed a key or its order", bytes);
    model.pop_front();
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const double nowMs = static_cast<double>(i) * gapMs;
    if (keys[i] == Ch('\x03')) {
      queue.Clear();
      model.clear();
    }
    const bool room = model.size() < kal::KeyQueue::kCapacity;
    if (queue.Push(keys[i], nowMs) != room) Fail("a key kept in a full queue or dropped with room", bytes);
    if (room) {
      model.push_back(keys[i]);
    } else if (nowMs - lastBellMs >= 100) {
      owed = true;
      lastBellMs = nowMs;
    }
    if (queue.Size() != model.size()) Fail("the queue's size is wrong", bytes);
    if (i % every == 0) {
      if (queue.TakeOverflowBell() != owed) Fail("a dropped key's bell missing, or rung while the last still sounds", bytes);
      owed = false;
      for (std::size_t n = 0; n < taken; ++n) take();
    }
  }
  while (!model.empty()) take();
  take();
  if (queue.TakeOverflowBell() != owed) Fail("a dropped key's bell missing, or rung while the last still sounds", bytes);
}

void CheckKeyForms(const Keys& keys, const Bytes& bytes) {
  if (keys.size() > bytes.size()) Fail("more keys than bytes", bytes);
  for (const Key& key : keys) {
    if (key.size() != 1 && !kal::IsExtended(key)) Fail("a key in neither form", bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::vector<KnownKey>& known = KnownKeys();
  const auto pace = in.ConsumeIntegral<unsigned char>();

  Bytes garbage;
  long long now = 0;
  const std::size_t garbageLength = in.ConsumeIntegralInRange<std::size_t>(0, 256);
  for (std::size_t i = 0; i < garbageLength && in.remaining_bytes() > 0; ++i) {
    // Most bytes come in one read; some after a pause, long or short.
    const unsigned char gapCode = in.ConsumeIntegral<unsigned char>();
    now += gapCode < 192 ? 0 : (gapCode - 192) * 2;
    garbage.emplace_back(in.ConsumeIntegral<unsigned char>(), now);
  }
  const Keys garbageKeys = Drive(garbage, false);
  CheckKeyForms(garbageKeys, garbage);
  if (!SameKeys(Drive(garbage, true), garbageKeys)) Fail("waking at deadlines changed the keys", garbage);

  // However the garbage ended, a quiet spell settles it; then valid keys.
  now += KeyDecoder::kEscapeTimeoutMs + in.ConsumeIntegralInRange<int>(0, 100);
  Bytes stream = garbage;
  Keys expected = garbageKeys;
  while (in.remaining_bytes() > 0) {
    const KnownKey& key = known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    for (std::size_t i = 0; i < key.bytes.size(); ++i) {
      if (i > 0) now += in.ConsumeIntegralInRange<int>(0, KeyDecoder::kEscapeTimeoutMs - 1);
      stream.emplace_back(static_cast<unsigned char>(key.bytes[i]), now);
    }
    expected.push_back(key.key);
    // A key that begins longer ones is told apart only by the quiet after it.
    KeyDecoder probe;
    probe.Learn(kLearned);
    Keys ignored;
    for (unsigned char byte : key.bytes) probe.Feed(byte, 0, ignored);
    const int leastGap = probe.Deadline() == -1 ? 0 : KeyDecoder::kEscapeTimeoutMs;
    now += leastGap + in.ConsumeIntegralInRange<int>(0, 120);
  }
  if (!SameKeys(Drive(stream, false), expected)) Fail("a valid key lost or doubled", stream);
  if (!SameKeys(Drive(stream, true), expected)) Fail("a valid key lost or doubled at deadlines", stream);
  CheckQueue(expected, pace, stream);
  return 0;
}
