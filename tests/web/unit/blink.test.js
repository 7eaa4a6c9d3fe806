// The cursor's blink on a clock of the test's own: when each step comes,
// which steps go with the program's drawing, and how the blink stands.
'use strict';
const assert = require('assert/strict');
const { test } = require('node:test');
const { load } = require('./load');

const { kalBlink } = load('blink');
const { STEP_MS, EARLY_MS, LATE_MS, FOR_MS } = kalBlink;

// A blink on a clock that moves only when told: `run(ms)` moves it on,
// running each timer when it is due; `paints` holds [time, shown] for each
// paint of the cursor, `pending()` the timers still set.
function fakeBlink() {
  let now = 0, next = 1;
  const timers = new Map();
  const paints = [];
  const timer = {
    set: (fn, ms) => {
      timers.set(next, { at: now + ms, fn });
      return next++;
    },
    clear: (handle) => timers.delete(handle),
  };
  const blink = kalBlink.create(() => now, timer, (shown) => paints.push([now, shown]));
  const run = (ms) => {
    const until = now + ms;
    for (;;) {
      const due = [...timers].filter(([, t]) => t.at <= until).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      timers.delete(due[0]);
      now = due[1].at;
      due[1].fn();
    }
    now = until;
  };
  return { blink, run, paints, pending: () => timers.size, now: () => now };
}

test('the cursor steps every STEP_MS, shown first', () => {
  const b = fakeBlink();
  b.blink.start(true);
  b.run(4 * STEP_MS);
  assert.deepEqual(b.paints, [[0, true], [STEP_MS, false], [2 * STEP_MS, true], [3 * STEP_MS, false], [4 * STEP_MS, true]]);
});

// Left alone it stands shown: its last step shows it, whatever moment of
// the cycle the last key or drawing came at.
test('a cursor left alone stands shown, never hidden, from FOR_MS after the last key on', () => {
  for (const at of [0, 1, STEP_MS / 2, STEP_MS - 1, STEP_MS, STEP_MS + 1, 2 * STEP_MS - 1, 4321]) {
    const b = fakeBlink();
    b.blink.start(true);
    b.run(at);
    b.blink.stir();
    b.run(3 * FOR_MS);
    const [last, shown] = b.paints[b.paints.length - 1];
    assert.ok(shown && b.blink.shown(), `key at ${at}: stands hidden`);
    assert.equal(b.pending(), 0, `key at ${at}: a step still set`);
    const still = last - at;
    assert.ok(still >= FOR_MS - STEP_MS && still < FOR_MS + STEP_MS, `key at ${at}: stands ${still} ms after it`);
  }
});

test('a key or a drawing sets a standing cursor blinking again, from shown', () => {
  for (const wake of ['stir', 'drawn']) {
    const b = fakeBlink();
    b.blink.start(true);
    b.run(2 * FOR_MS);
    const from = b.now();
    const before = b.paints.length;
    b.blink[wake]();
    b.run(2 * STEP_MS + LATE_MS);
    const after = b.paints.slice(before).map(([at, shown]) => [at - from, shown]);
    // A drawing's own frame took the step it could; the next waits past it.
    const first = wake === 'drawn' ? STEP_MS + LATE_MS : STEP_MS;
    assert.deepEqual(after.slice(0, 1), [[first, false]], wake);
  }
});

// A drawing at `drawnAt` ms after a step: a step due from EARLY_MS before
// is taken in the drawing's frame, and the next step waits LATE_MS longer,
// for the next drawing.
test('a step nearly due goes with the program\'s drawing', () => {
  const cases = [
    // [drawn at, the steps' times over the next cycle]
    [0, [STEP_MS, 2 * STEP_MS]],
    [STEP_MS - EARLY_MS - 1, [STEP_MS, 2 * STEP_MS + LATE_MS]],
    [STEP_MS - EARLY_MS, [STEP_MS - EARLY_MS, 2 * STEP_MS - EARLY_MS + LATE_MS]],
    [STEP_MS - 1, [STEP_MS - 1, 2 * STEP_MS - 1 + LATE_MS]],
  ];
  for (const [drawnAt, steps] of cases) {
    const b = fakeBlink();
    b.blink.start(true);
    b.run(drawnAt);
    b.blink.drawn();
    b.run(2 * STEP_MS + LATE_MS);
    const times = b.paints.slice(1).map(([at]) => at).filter((at) => at <= steps[steps.length - 1]);
    assert.deepEqual(times, steps, `drawn at ${drawnAt}`);
  }
});

test('a steady cursor, for less motion or none shown, is painted shown once and sets no timer', () => {
  const b = fakeBlink();
  b.blink.start(true);
  b.run(STEP_MS);
  b.blink.start(false);
  for (const call of ['stir', 'drawn']) b.blink[call]();
  b.run(3 * FOR_MS);
  assert.deepEqual(b.paints, [[0, true], [STEP_MS, false], [STEP_MS, true]]);
  assert.equal(b.pending(), 0);
});
