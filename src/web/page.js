// The page around the program: draws the rows and the cursor it is handed,
// turns keydown and paste into keys, wakes the program's waits, rings the
// bell through Web Audio, tells a screen reader what changed, and says when
// the program has ended.
//
// Names other scripts use (the program's calls in web_platform.cpp, the
// touch keys in touch.js, the tests) are written as quoted properties, so a
// minifier that renames properties leaves them alone: kalPage['showRow'],
// ['showCursor'], ['bell'], ['waitKey'], ['sleep'], ['ended'], ['crashed'],
// ['typeKey'], ['fit'], ['state'], kalKeys['fromEvent'], ['fromText'], the
// key's ['code'] and ['prevent'], Module['_kal_web_key'], and the dataset
// keys of body (state, exitStatus, touch) and #screen (cursorRow,
// cursorColumn).
var kalPage = (function () {
  var ROWS = 25;
  var COLUMNS = 80;
  var MUTE_SETTING = 'kalventoriumsplendax.muted';
  // Keys typed before the program's first screen wait here, as many as the
  // program's own queue holds and one more, whose drop then rings its bell.
  var EARLY_KEYS = 257;
  var BREAK = 3;
  var ENTER = 13;
  // The screen is still for this long before a screen reader is told what
  // changed, so that a burst of drawing is said once, as it ends.
  var SPEAK_AFTER_MS = 150;
  // The bell's tone, shorter than the 100 ms the console waits after it so
  // that a run of bells is heard as a run; the sound stops this much later.
  var TONE_S = 0.07;
  var QUIET_AFTER_S = 0.5;

  var body, terminal, screen, cursor, away, spoken, endLine, muteSwitch, header, footer, touch;
  var rowNodes = null;
  var blank = new Array(COLUMNS + 1).join(' ');
  var started = false;  // the program has shown its first screen
  var early = [];
  // The program's current wait: how to wake it, and whether a key does
  // (a key wait) or only Ctrl+C (a pause).
  var waiter = null;
  var restart = null;  // wakes the ended program for a new start
  var cursorRow = 1, cursorColumn = 1, lineHeight = 0;
  // The zoom the page opened at: zooming in from there enlarges the screen
  // past the window, as zoom does to any page, instead of fitting it again.
  var openingRatio = window.devicePixelRatio || 1;
  // The PC cursor's blink: on and off for BLINK_MS each, steady for a
  // player who asks for less motion. Each change of the page costs the
  // browser a frame, and a frame costs about the same whatever changed
  // (measured as the processor time of all of headless Chromium's
  // processes: 6 to 8 ms for a step of a 1 px element on an empty page, 9
  // to 10 ms for a change of a row), so while the program draws, a step
  // goes with its drawing: with the first Show from BLINK_EARLY_MS before
  // the step is due to BLINK_LATE_MS after. The menu and the play-again
  // question redraw their prompts on cycles of 600 and 400 ms, a Show at
  // least every 400 ms, which a blink of 600 ms each way keeps in step with
  // from any start. Steps of their own cost the menu 1.2 % of a core (4.9 %
  // with them, 3.7 % with no blink at all; medians of five 10 s runs); at a
  // key wait a step comes every 600 ms, not 530 as before, 12 % fewer frames.
  // Once neither the program nor the player has done anything for
  // BLINK_FOR_MS, the cursor stands shown, as the caret of GTK's programs
  // and of GNOME's terminal does, until the next Show or key: a blink that
  // went on for as long as a player thinks would keep the browser drawing
  // for nothing (the steps alone, on a page of one cursor, cost headless
  // Chromium 0.8 % of a core above the still page's 0.3 %).
  var BLINK_MS = 600;
  var BLINK_EARLY_MS = 150;
  var BLINK_LATE_MS = 200;
  var BLINK_FOR_MS = 10000;
  var blinkTimer = 0, steppedAt = 0, shownAt = -Infinity, stirredAt = 0, blinking = false;
  var lessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;

  function setUp() {
    if (rowNodes) return;
    body = document.body;
    terminal = document.getElementById('terminal');
    screen = document.getElementById('screen');
    cursor = document.getElementById('cursor');
    away = document.getElementById('away');
    spoken = document.getElementById('spoken');
    endLine = document.getElementById('end');
    muteSwitch = document.getElementById('mute');
    touch = document.getElementById('touch');
    header = document.querySelector('header');
    footer = document.querySelector('footer');
    // The screen's text is its 25 rows joined by line ends; each row is one
    // text node, of which a Show rewrites only the changed stretch. Each
    // line end is an element laid out as a block (shell.html), so that
    // every row is a paragraph of its own: a row's change lays out and
    // repaints that row alone, not every row below it too. (The rows in
    // one paragraph, the menu's blinking prompt redrew rows 19 to 25, ten
    // tiles, and measured 5.8 % of a core for the whole browser at the
    // menu against 5.2 % so.) The line end's text is "\n", so that the
    // screen's text, a selection and a copy read as before.
    screen.textContent = '';
    rowNodes = [];
    for (var r = 0; r < ROWS; ++r) {
      if (r > 0) screen.appendChild(document.createElement('span')).textContent = '\n';
      rowNodes.push(screen.appendChild(document.createTextNode(blank)));
    }
    forgetSpoken();
    // Keys reach the program wherever focus is on the page, but for the
    // controls that take keys of their own.
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('paste', onPaste);
    terminal.addEventListener('mousedown', function () { terminal.focus(); });
    muteSwitch.checked = readMuted();
    // The switch hands the keyboard back to the screen, so play goes on.
    muteSwitch.addEventListener('change', function () {
      writeMuted(muteSwitch.checked);
      terminal.focus();
    });
    // Another tab of the page changed the switch.
    window.addEventListener('storage', function (event) {
      if (event.key === MUTE_SETTING) muteSwitch.checked = event.newValue === '1';
    });
    window.addEventListener('blur', function () { away.hidden = !running(); });
    window.addEventListener('focus', function () { away.hidden = true; });
    window.addEventListener('resize', fit);
    if (lessMotion && lessMotion.addEventListener) lessMotion.addEventListener('change', function () { blink(!cursor.hidden); });
    fit();
    blink(true);
    body.dataset['state'] = 'running';
    terminal.focus();
  }

  function running() { return body.dataset['state'] === 'running'; }
  function state() { return body.dataset['state']; }

  function readMuted() {
    try { return window.localStorage.getItem(MUTE_SETTING) === '1'; } catch (e) { return false; }
  }
  function writeMuted(muted) {
    try { window.localStorage.setItem(MUTE_SETTING, muted ? '1' : '0'); } catch (e) { /* not kept */ }
  }

  // The largest font at which the 80 x 25 screen, its border and the keys
  // fit the window at the zoom the page opened at, with a line height of
  // whole pixels: every engine then lays the rows out at the same pitch as
  // the cursor is placed by.
  //
  // A phone held landscape, 844 x 390, with the keys beside: the header
  // takes 31 px and the footer 28 (its help gives way beside the keys),
  // which leaves 331 px; 25 rows and half a row above and below, at 1.2
  // pixels a row per font pixel, are 31.2 font pixels, so 98 % of the room
  // gives 10.4, lines of 12 px and a font of 10 px, and a screen 488 px
  // wide: 356 px of the width are the keys' (they take 310).
  function fit() {
    setUp();
    var probe = 100;
    var style = terminal.style;
    style.fontSize = probe + 'px';
    style.lineHeight = 1.2 * probe + 'px';
    style.padding = 0.6 * probe + 'px 0.5ch';
    var width = terminal.offsetWidth, height = terminal.offsetHeight;
    var zoom = (window.devicePixelRatio || 1) / openingRatio;
    // The layout viewport's size: a phone's browser widens innerWidth to
    // show a screen that overflows, such as the probe's.
    var roomWidth = document.documentElement.clientWidth * zoom;
    var roomHeight = document.documentElement.clientHeight * zoom - header.offsetHeight - footer.offsetHeight;
    var keys = body.dataset['touch'];
    if (keys === 'beside') roomWidth -= touch.offsetWidth;
    else if (keys === 'below') roomHeight -= touch.offsetHeight;
    var size = probe * Math.min(roomWidth * 0.98 / width, roomHeight * 0.98 / height);
    lineHeight = Math.max(5, Math.floor(1.2 * size));
    style.fontSize = lineHeight / 1.2 + 'px';
    style.lineHeight = lineHeight + 'px';
    style.padding = lineHeight / 2 + 'px 0.5ch';
    cursor.style.height = lineHeight + 'px';
    placeCursor();
  }

  function blink(on) {
    clearTimeout(blinkTimer);
    blinkTimer = 0;
    cursor.classList.remove('off');
    blinking = on && !(lessMotion && lessMotion.matches);
    stirredAt = performance.now();
    if (blinking) stepLater();
  }

  function stepLater() {
    steppedAt = performance.now();
    var drawing = steppedAt - shownAt < BLINK_MS;
    blinkTimer = setTimeout(step, drawing ? BLINK_MS + BLINK_LATE_MS : BLINK_MS);
  }

  // A step that shows the cursor after a long enough stillness is the last:
  // the next would come past BLINK_FOR_MS.
  function step() {
    var shown = !cursor.classList.toggle('off');
    if (shown && performance.now() - stirredAt >= BLINK_FOR_MS - BLINK_MS) blinkTimer = 0;
    else stepLater();
  }

  // A Show or a key: a cursor that stands blinks again, from shown.
  function stir() {
    stirredAt = performance.now();
    if (blinking && !blinkTimer) stepLater();
  }

  // The program has drawn: a step nearly due, or waiting for this Show, is
  // taken now, in its frame.
  function stepWithShow() {
    shownAt = performance.now();
    var standing = !blinkTimer;
    stir();
    if (standing || !blinking || shownAt - steppedAt < BLINK_MS - BLINK_EARLY_MS) return;
    clearTimeout(blinkTimer);
    step();
  }

  function placeCursor() {
    cursor.style.left = (cursorColumn - 0.5) + 'ch';
    cursor.style.top = (cursorRow - 0.5) * lineHeight + 'px';
  }

  // The first screen: the keys typed while the program loaded go to it now,
  // before its first look at the keyboard.
  function beginShowing() {
    if (started) return;
    started = true;
    var keys = early;
    early = [];
    press(keys);
  }

  function showRow(row, text) {
    beginShowing();
    var node = rowNodes[row - 1];
    var old = node.nodeValue;
    // Only the stretch between what the row keeps at its start and at its
    // end is rewritten: a selection elsewhere on the row stays.
    var start = 0, oldEnd = old.length, newEnd = text.length;
    while (start < oldEnd && start < newEnd && old.charCodeAt(start) === text.charCodeAt(start)) ++start;
    while (oldEnd > start && newEnd > start && old.charCodeAt(oldEnd - 1) === text.charCodeAt(newEnd - 1)) {
      --oldEnd;
      --newEnd;
    }
    if (start === oldEnd && start === newEnd) return;
    node.replaceData(start, oldEnd - start, text.slice(start, newEnd));
    rowsChanged = true;
    afterShow();
  }

  function showCursor(row, column) {
    cursorRow = row;
    cursorColumn = column;
    placeCursor();
    screen.dataset['cursorRow'] = row;
    screen.dataset['cursorColumn'] = column;
    afterShow();
  }

  // Once the program has drawn a Show and waits again (a microtask, no
  // timer): the blink's step if it is nearly due, and the screen reader's
  // look at the rows that changed.
  var showing = false, rowsChanged = false;
  function afterShow() {
    if (showing) return;
    showing = true;
    Promise.resolve().then(function () {
      showing = false;
      stepWithShow();
      if (rowsChanged) lookLater();
      rowsChanged = false;
    });
  }

  // ---- What a screen reader is told -------------------------------------
  // The rows that changed, in words: a row's padding and the asterisk frame
  // at its ends are not said, nor rows of nothing else. Words that come
  // back on a row when nothing new was said since (the menu's blinking
  // prompt, the play-again question) are not said again, and what the
  // player's own keys echo in the line editor is left to the reader's key
  // echo.
  var looked = [];  // each row's text when last looked at
  var said = [];    // each row's words, said since the last news
  var typed = 0;    // keys the program was given since then
  var speakTimer = 0;

  function forgetSpoken() {
    clearTimeout(speakTimer);
    speakTimer = 0;
    for (var r = 0; r < ROWS; ++r) looked[r] = rowNodes[r].nodeValue;
    said = [];
    typed = 0;
  }

  function wordsOf(text) {
    var words = text.replace(/^\s*\*\*(?=\s|$)/, '').replace(/(^|\s)\*\*\s*$/, '').replace(/\s+/g, ' ');
    return /^[\s*]*$/.test(words) ? '' : words.trim();
  }

  // The row changed only next to the cursor, by no more characters than
  // keys were typed: the echo of those keys.
  function isEcho(before, text) {
    var start = 0, end = text.length;
    while (start < end && text.charCodeAt(start) === before.charCodeAt(start)) ++start;
    while (end > start && text.charCodeAt(end - 1) === before.charCodeAt(end - 1)) --end;
    var at = cursorColumn - 1;
    return end - start <= typed && start <= at && end >= at - typed;
  }

  // A change with nothing new in it (a row gone blank, words that come back
  // as they were said: the menu's blinking prompt) is looked at at once,
  // saying nothing, touching nothing and setting no timer; anything else
  // waits until the screen is still. (A timer at each blink of the menu,
  // three a second, cost it 0.2 to 0.4 % of a core.)
  function lookLater() {
    if (!speakTimer && !anyNews()) {
      speakChanges();
      return;
    }
    clearTimeout(speakTimer);
    speakTimer = setTimeout(speakChanges, SPEAK_AFTER_MS);
  }

  function anyNews() {
    for (var r = 0; r < ROWS; ++r) {
      var text = rowNodes[r].nodeValue;
      if (text === looked[r]) continue;
      var words = wordsOf(text);
      if (words && words !== said[r]) return true;
    }
    return false;
  }

  function speakChanges() {
    speakTimer = 0;
    var news = [], echoes = [];
    for (var r = 0; r < ROWS; ++r) {
      var text = rowNodes[r].nodeValue, before = looked[r];
      if (text === before) continue;
      looked[r] = text;
      var words = wordsOf(text);
      if (!words) continue;
      if (typed > 0 && r + 1 === cursorRow && isEcho(before, text)) echoes.push([r, words]);
      else if (words !== said[r]) news.push([r, words]);
    }
    typed = 0;
    if (news.length > 0) {
      said = [];
      say(news.map(function (item) {
        said[item[0]] = item[1];
        return item[1];
      }).join('\n'));
    }
    for (var i = 0; i < echoes.length; ++i) said[echoes[i][0]] = echoes[i][1];
  }

  // Alt+R: the whole screen once more.
  function readScreen() {
    var lines = [];
    for (var r = 0; r < ROWS; ++r) {
      var words = wordsOf(rowNodes[r].nodeValue);
      if (words) lines.push(words);
    }
    say(lines.join('\n'));
  }

  function say(text) { spoken.textContent = text; }

  // ---- The bell -----------------------------------------------------------
  var audio = null;
  // soundChanging: false, or the resume or suspend still unsettled.
  // keyed: a key has come, so that a context made now may run.
  var soundWanted = false, soundChanging = false, quietTimer = 0, keyed = false;

  function bell() {
    if (muteSwitch.checked) return;
    if (!audio && keyed) openSound();
    if (!audio) return;
    // The tone is set at the context's clock; if it waits for the context
    // to run again, it sounds as soon as it does.
    var at = audio.currentTime;
    var tone = audio.createOscillator();
    var volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.setValueAtTime(0.06, at);
    volume.gain.setValueAtTime(0, at + TONE_S);
    tone.connect(volume);
    volume.connect(audio.destination);
    tone.start(at);
    tone.stop(at + TONE_S + 0.01);
    wantSound(true);
    quietLater();
  }

  // Browsers let sound start only after a gesture of the player's: the
  // context is made at the first key (and made again after closeSound, at
  // the next key or bell), then kept suspended but while a tone rings, as a
  // running context costs the processor even when silent.
  function makeSound() {
    keyed = true;
    openSound();
  }

  function openSound() {
    if (audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { return; }
    soundWanted = audio.state === 'running';
    quietLater();
  }

  function quietLater() {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(function () { wantSound(false); }, (TONE_S + QUIET_AFTER_S) * 1000);
  }

  function wantSound(on) {
    soundWanted = on;
    if (!audio) return;
    if (!on && soundChanging === 'resuming' && audio.state !== 'running') closeSound();
    else settleSound();
  }

  // One resume or suspend at a time, each settled before the next: where
  // the context never leaves "suspended" (no sound device) its resume
  // waits forever, and a refusal is only a tone not heard.
  function settleSound() {
    if (soundChanging || audio.state === 'closed' || (audio.state === 'running') === soundWanted) return;
    var target = soundWanted;
    var context = audio;
    var change;
    try {
      change = target ? audio.resume() : audio.suspend();
    } catch (e) {
      return;
    }
    soundChanging = target ? 'resuming' : 'suspending';
    var done = function () {
      if (audio !== context) return;
      soundChanging = false;
      if (soundWanted !== target) settleSound();
    };
    Promise.resolve(change).then(done, done);
  }

  // A context still waiting to run when the tones are over has found no
  // sound device; Firefox then keeps its audio graph running on a clock of
  // its own (2 to 4 % of a core at a key wait). It is closed, and the next
  // key or bell makes a new one, which tries the device again.
  function closeSound() {
    var context = audio;
    audio = null;
    soundChanging = false;
    try {
      Promise.resolve(context.close()).then(null, function () {});
    } catch (e) {
      // closed already
    }
  }

  // ---- Waits and the end --------------------------------------------------
  function waitKey(wakeUp) {
    waiter = { wake: wakeUp, byKey: true };
  }

  function sleep(ms, wakeUp) {
    var timer = setTimeout(function () {
      waiter = null;
      wakeUp();
    }, ms);
    waiter = { wake: function () { clearTimeout(timer); wakeUp(); }, byKey: false };
  }

  function ended(status, wakeUp) {
    setUp();
    restart = wakeUp;
    waiter = null;
    body.dataset['state'] = 'ended';
    body.dataset['exitStatus'] = status;
    cursor.hidden = true;
    blink(false);
    away.hidden = true;
    endLine.textContent = status === 130
      ? 'The program has ended by Ctrl+C. Press Enter to play again.'
      : 'The program has ended. Press Enter to play again.';
  }

  // A fatal fault of the page itself (not the program's own fatal error,
  // which ends like any other end): no restart can mend it.
  function crashed(what) {
    setUp();
    waiter = restart = null;
    body.dataset['state'] = 'ended';
    body.dataset['exitStatus'] = 'crashed';
    cursor.hidden = true;
    blink(false);
    away.hidden = true;
    endLine.textContent = 'The program has stopped on an internal error (' + what + '). Reload the page to start again.';
  }

  // Enter after the end: a new run that finds nothing of the last one on
  // the page, neither its rows nor its cursor, as a terminal just cleared.
  function startAgain() {
    var again = restart;
    restart = waiter = null;
    body.dataset['state'] = 'running';
    delete body.dataset['exitStatus'];
    endLine.textContent = '';
    for (var r = 0; r < ROWS; ++r) rowNodes[r].nodeValue = blank;
    forgetSpoken();
    delete screen.dataset['cursorRow'];
    delete screen.dataset['cursorColumn'];
    cursorRow = cursorColumn = 1;
    placeCursor();
    cursor.hidden = false;
    blink(true);
    again();
  }

  // ---- Keys -----------------------------------------------------------------
  function wake(byBreak) {
    if (waiter && (waiter.byKey || byBreak)) {
      var current = waiter;
      waiter = null;
      current.wake();
    }
  }

  // All keys are queued before the program runs on, as a terminal delivers
  // a paste in one read: a paste longer than the queue loses its end.
  function press(codes) {
    var byBreak = false;
    for (var i = 0; i < codes.length; ++i) {
      Module['_kal_web_key'](codes[i]);
      if (codes[i] === BREAK) byBreak = true;
    }
    typed += codes.length;
    if (codes.length > 0) {
      stir();
      wake(byBreak);
    }
  }

  // Keys for the running program, from the keyboard, a paste or the touch
  // keys alike.
  function deliver(codes) {
    makeSound();
    if (started) {
      press(codes);
      return;
    }
    for (var i = 0; i < codes.length; ++i) {
      // Ctrl+C drops what was typed before it, as the program's queue does.
      if (codes[i] === BREAK) early = [];
      if (early.length < EARLY_KEYS) early.push(codes[i]);
    }
  }

  // One key as the keyboard would type it, for the touch keys.
  function typeKey(code) {
    setUp();
    if (!running()) {
      if (code === ENTER && restart) startAgain();
      return;
    }
    deliver([code]);
  }

  // Controls that take keys of their own: the Sound switch, the touch keys'
  // text field, anything marked data-own-keys.
  function ownsKeys(target) {
    if (!target || target.nodeType !== 1) return false;
    if (/^(INPUT|TEXTAREA|SELECT|BUTTON)$/.test(target.tagName)) return true;
    return !!(target.closest && target.closest('[data-own-keys]'));
  }

  function onKeyDown(event) {
    var plain = !event.ctrlKey && !event.metaKey;
    // F6, which no game uses, moves between the screen and the controls.
    if (event.key === 'F6' && plain && !event.altKey) {
      event.preventDefault();
      (terminal.contains(document.activeElement) ? muteSwitch : terminal).focus();
      return;
    }
    // Alt+R, on any layout, reads the screen again.
    if (event.code === 'KeyR' && event.altKey && plain) {
      event.preventDefault();
      readScreen();
      return;
    }
    if (ownsKeys(event.target)) return;
    var key = kalKeys['fromEvent'](event);
    if (!key) return;
    // Ctrl+C copies while text is selected, as in a browser's terminal.
    if (key['code'] === BREAK && String(window.getSelection()) !== '') return;
    if (!running()) {
      if (key['code'] === ENTER && restart) {
        event.preventDefault();
        startAgain();
      }
      return;
    }
    if (key['prevent']) event.preventDefault();
    deliver([key['code']]);
  }

  function onPaste(event) {
    if (ownsKeys(event.target) || !running()) return;
    var data = event.clipboardData || window.clipboardData;
    if (!data) return;
    event.preventDefault();
    deliver(kalKeys['fromText'](data.getData('text')));
  }

  setUp();
  return {
    'showRow': showRow, 'showCursor': showCursor, 'bell': bell, 'waitKey': waitKey, 'sleep': sleep,
    'ended': ended, 'crashed': crashed, 'typeKey': typeKey, 'fit': fit, 'state': state,
  };
})();
window['kalPage'] = kalPage;
// The tests reach the program's key entry through Module, which the Closure
// compiler would otherwise rename.
window['Module'] = Module;

Module['onAbort'] = function (what) { kalPage['crashed'](what); };
