// What the console needs from the world: a display for the screen model, a
// queue of keys, a clock to sleep on and a bell. The terminal implements it
// for play, a scripted platform on a virtual clock for tests.
#pragma once

#include "console/keys.h"
#include "console/screen.h"

namespace kal {

// One pause unit is one millisecond of the platform's clock: every pause of
// the program is counted in it, so all keep their proportions.
inline constexpr double kPauseUnitMs = 1.0;

class Platform {
 public:
  virtual ~Platform() = default;
  // Makes the screen model and its cursor visible. Time owed to the pauses
  // before it is slept first, when the screen has changed.
  virtual void Show(const Screen& screen) = 0;
  // The oldest waiting key, or "" when none waits. Never blocks.
  virtual Key TakeKey() = 0;
  // Blocks until a key waits, then takes it. Never spins.
  virtual Key WaitKey() = 0;
  // Sleeps `units` pause units to a deadline chained on the last sleep's, so
  // that runs of pauses do not drift. Returns early when the player breaks.
  // A platform may instead count the time as owed and sleep it before the
  // next change the player can see or hear (a Show of a changed screen, a
  // bell, the end), which wakes it once a change rather than once a pause.
  virtual void Sleep(double units) = 0;
  // Sounds the terminal's bell, after any time owed to the pauses.
  virtual void Bell() = 0;
  // True once Ctrl+C has arrived (the key also waits in the queue, the
  // keys typed before it dropped).
  virtual bool BreakRequested() const = 0;
};

}  // namespace kal
