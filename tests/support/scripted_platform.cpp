#include "support/scripted_platform.h"

#include <algorithm>

namespace kal::test {

void ScriptedPlatform::TypeAt(double at, const Key& key) {
  // Keys stay in the order typed; one typed earlier than the last cannot
  // overtake it.
  if (!keys_.empty()) at = std::max(at, keys_.back().at);
  keys_.push_back({at, key});
}

void ScriptedPlatform::TypeTextAt(double at, const std::string& text) {
  for (char c : text) TypeAt(at, Key(1, c));
}

void ScriptedPlatform::Record(Event::Kind kind, double units) {
  Event event{kind, now_, units};
  events_.push_back(event);
  if (onEvent && shown_ != nullptr) onEvent(*shown_, event);
}

Key ScriptedPlatform::TakeKey() {
  Record(Event::Kind::Poll, 0);
  // A program that polls without ever letting time pass would hang a real
  // player; end the script instead of spinning forever.
  if (now_ == lastPollAt_) {
    if (++pollsWithoutTime_ > 1000000) throw ScriptEnd{};
  } else {
    pollsWithoutTime_ = 0;
    lastPollAt_ = now_;
  }
  if (now_ > endAt_) throw ScriptEnd{};
  if (keys_.empty() || keys_.front().at > now_) return "";
  Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

Key ScriptedPlatform::WaitKey() {
  Record(Event::Kind::Wait, 0);
  if (keys_.empty()) throw ScriptEnd{};
  now_ = std::max(now_, keys_.front().at);
  if (now_ > endAt_) throw ScriptEnd{};
  Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void ScriptedPlatform::Sleep(double units) {
  Record(Event::Kind::Sleep, units);
  now_ += units;
  if (now_ > endAt_) throw ScriptEnd{};
}

void ScriptedPlatform::Bell() {
  ++bells_;
  Record(Event::Kind::Bell, 0);
}

bool ScriptedPlatform::BreakRequested() const {
  // Keys wait in the order typed, so those still to come end the search.
  for (const Typed& typed : keys_) {
    if (typed.at > now_) return false;
    if (typed.key == "\x03") return true;
  }
  return false;
}

}  // namespace kal::test
