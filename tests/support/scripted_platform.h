// A platform for tests: keys typed at chosen times on a virtual clock, so a
// whole flow runs in milliseconds and every screen can be checked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/platform.h"

namespace kal::test {

// Thrown when the script is over: a key wait with no key left to come, or
// the virtual clock past the end the test set.
struct ScriptEnd {};

class ScriptedPlatform : public Platform {
 public:
  // What the console asked of the platform, with the screen at that moment.
  struct Event {
    enum class Kind { Sleep, Poll, Wait, Bell };
    Kind kind;
    double at;     // virtual time when it began, in pause units
    double units;  // for Sleep: its length
  };

  // Types `key` at virtual time `at` (pause units since the start).
  void TypeAt(double at, const Key& key);
  // Types each character of `text` as one key at time `at`.
  void TypeTextAt(double at, const std::string& text);
  // Types a key when the program next waits for one (at the current time).
  void Type(const Key& key) { TypeAt(now_, key); }
  void TypeText(const std::string& text) { TypeTextAt(now_, text); }

  // Any sleep past this virtual time ends the script.
  void EndAt(double at) { endAt_ = at; }
  double Now() const { return now_; }
  int Bells() const { return bells_; }
  const std::vector<Event>& Events() const { return events_; }
  // Called at every sleep, poll, wait and bell with the screen as shown.
  std::function<void(const Screen&, const Event&)> onEvent;

  void Show(const Screen& screen) override { shown_ = &screen; }
  Key TakeKey() override;
  Key WaitKey() override;
  void Sleep(double units) override;
  void Bell() override;
  bool BreakRequested() const override;

 private:
  struct Typed {
    double at;
    Key key;
  };
  void Record(Event::Kind kind, double units);

  std::deque<Typed> keys_;
  double now_ = 0;
  // A flow that blinks forever (a menu nobody answers) ends here unless the
  // test sets its own end: about three hours of play.
  double endAt_ = 1e7;
  int bells_ = 0;
  long pollsWithoutTime_ = 0;
  double lastPollAt_ = -1;
  const Screen* shown_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace kal::test
