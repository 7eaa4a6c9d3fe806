// The PC cursor's blink: on and off for STEP_MS each, standing shown once
// neither the program nor the player has done anything for a while. Given
// a clock, a timer and the cursor's paint, so that its schedule runs
// anywhere.
var kalBlink = (function () {
  var STEP_MS = 600;
  // Each change of the page costs the browser a frame, whatever changed: a
  // step due from EARLY_MS before the program's next drawing to LATE_MS
  // after it goes with that drawing's frame. The menu and the play-again
  // question redraw their prompts at least every 400 ms, which a step of
  // 600 ms keeps in step with from any start.
  var EARLY_MS = 150;
  var LATE_MS = 200;
  // After this long with no key and no drawing the cursor stands shown, as
  // the caret of GTK's programs and GNOME's terminal do, so that a player
  // who thinks long keeps the browser drawing nothing.
  var FOR_MS = 10000;

  // clock() gives the time in ms; timer.set(run, ms) returns a handle that
  // timer.clear(handle) cancels; paint(shown) shows or hides the cursor.
  function create(clock, timer, paint) {
    var handle = null;  // the next step's timer, while one is set
    var shown = true, blinking = false;
    var steppedAt = 0, drawnAt = -Infinity, stirredAt = 0;

    function cancel() {
      if (handle !== null) timer.clear(handle);
      handle = null;
    }

    // Shown at once, then blinking if `on` (false: steady, for a player who
    // asks for less motion, or no cursor at all).
    function start(on) {
      cancel();
      shown = true;
      paint(true);
      blinking = on;
      stirredAt = clock();
      if (blinking) stepLater();
    }

    function stepLater() {
      steppedAt = clock();
      var drawing = steppedAt - drawnAt < STEP_MS;
      handle = timer.set(step, drawing ? STEP_MS + LATE_MS : STEP_MS);
    }

    // A step that shows the cursor after a long enough stillness is the
    // last: the next would come past FOR_MS.
    function step() {
      handle = null;
      shown = !shown;
      paint(shown);
      if (!(shown && clock() - stirredAt >= FOR_MS - STEP_MS)) stepLater();
    }

    // A drawing or a key: a cursor that stands blinks again, from shown.
    function stir() {
      stirredAt = clock();
      if (blinking && handle === null) stepLater();
    }

    // The program has drawn: a step nearly due, or waiting for this
    // drawing, is taken now, in its frame.
    function drawn() {
      drawnAt = clock();
      stir();
      if (!blinking || drawnAt - steppedAt < STEP_MS - EARLY_MS) return;
      cancel();
      step();
    }

    return { start: start, stir: stir, drawn: drawn, shown: function () { return shown; } };
  }

  return { create: create, STEP_MS: STEP_MS, EARLY_MS: EARLY_MS, LATE_MS: LATE_MS, FOR_MS: FOR_MS };
})();
