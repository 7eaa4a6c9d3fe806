// The page around the program: draws the rows and the cursor it is handed,
// turns keydown and paste into keys, wakes the program's waits, rings the
// bell through Web Audio, and says when the program has ended.
var kalPage = (function () {
  var ROWS = 25;
  var COLUMNS = 80;
  var MUTE_SETTING = 'kalventoriumsplendax.muted';

  var terminal, screen, cursor, rowNodes, endLine, muteSwitch;
  var started = false;
  // The program's current wait: how to wake it, and whether a key does
  // (a key wait) or only Ctrl+C (a pause).
  var waiter = null;
  var restart = null;  // wakes the ended program for a new start
  var audio = null;

  function setUp() {
    if (rowNodes) return;
    terminal = document.getElementById('terminal');
    screen = document.getElementById('screen');
    cursor = document.getElementById('cursor');
    endLine = document.getElementById('end');
    muteSwitch = document.getElementById('mute');
    // The screen's text is its 25 rows joined by line ends; each row is one
    // text node, so a Show replaces only the rows that changed.
    screen.textContent = '';
    rowNodes = [];
    var blank = new Array(COLUMNS + 1).join(' ');
    for (var r = 0; r < ROWS; ++r) {
      if (r > 0) screen.appendChild(document.createTextNode('\n'));
      rowNodes.push(screen.appendChild(document.createTextNode(blank)));
    }
    terminal.addEventListener('keydown', onKeyDown);
    terminal.addEventListener('mousedown', function () { terminal.focus(); });
    document.addEventListener('paste', onPaste);
    muteSwitch.checked = readMuted();
    // The switch hands the keyboard back to the screen, so play goes on.
    muteSwitch.addEventListener('change', function () {
      writeMuted(muteSwitch.checked);
      terminal.focus();
    });
    window.addEventListener('resize', fit);
    fit();
    document.body.dataset.state = 'running';
    terminal.focus();
  }

  function readMuted() {
    try { return window.localStorage.getItem(MUTE_SETTING) === '1'; } catch (e) { return false; }
  }
  function writeMuted(muted) {
    try { window.localStorage.setItem(MUTE_SETTING, muted ? '1' : '0'); } catch (e) { /* not kept */ }
  }

  // The largest font at which the 80 x 25 screen fits the window, so the
  // screen keeps its shape at any window size.
  function fit() {
    var probe = 100;
    terminal.style.fontSize = probe + 'px';
    var width = screen.offsetWidth, height = screen.offsetHeight;
    var around = document.querySelector('header').offsetHeight + document.querySelector('footer').offsetHeight;
    var roomWidth = window.innerWidth * 0.98;
    var roomHeight = (window.innerHeight - around) * 0.98;
    var size = Math.max(4, Math.floor(probe * Math.min(roomWidth / width, roomHeight / height) * 10) / 10);
    terminal.style.fontSize = size + 'px';
  }

  function showRow(row, text) {
    setUp();
    started = true;
    rowNodes[row - 1].nodeValue = text;
  }

  function showCursor(row, column) {
    setUp();
    cursor.style.left = (column - 1) + 'ch';
    cursor.style.top = (row - 1) * 1.2 + 'em';
    screen.dataset.cursorRow = row;
    screen.dataset.cursorColumn = column;
  }

  // A short tone, shorter than the pause the console keeps after a bell,
  // so that a run of bells is heard as a run.
  function bell() {
    if (muteSwitch && muteSwitch.checked) return;
    var context = audioContext();
    if (!context) return;
    var at = context.currentTime;
    var tone = context.createOscillator();
    var volume = context.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.setValueAtTime(0.06, at);
    volume.gain.setValueAtTime(0, at + 0.07);
    tone.connect(volume);
    volume.connect(context.destination);
    tone.start(at);
    tone.stop(at + 0.08);
  }

  // Browsers let sound start only after a gesture of the player's; the first
  // key is one, so the context is made (or resumed) on every key.
  function audioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    if (!audio) {
      try { audio = new Context(); } catch (e) { return null; }
    }
    if (audio.state === 'suspended') audio.resume();
    return audio;
  }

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
    document.body.dataset.state = 'ended';
    document.body.dataset.exitStatus = status;
    cursor.hidden = true;
    endLine.textContent = 'The program has ended (exit status ' + status + '). Press Enter to start it again.';
  }

  // A fatal fault of the page itself (not the program's own fatal error,
  // which ends like any other end): no restart can mend it.
  function crashed(what) {
    setUp();
    waiter = restart = null;
    document.body.dataset.state = 'ended';
    document.body.dataset.exitStatus = 'crashed';
    cursor.hidden = true;
    endLine.textContent = 'The program has stopped on an internal error (' + what + '). Reload the page to start again.';
  }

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
      Module._kal_web_key(codes[i]);
      if (codes[i] === 3) byBreak = true;
    }
    if (codes.length > 0) wake(byBreak);
  }

  function onKeyDown(event) {
    if (document.body.dataset.state === 'ended') {
      if (event.key === 'Enter' && restart) {
        event.preventDefault();
        var again = restart;
        restart = null;
        document.body.dataset.state = 'running';
        delete document.body.dataset.exitStatus;
        endLine.textContent = '';
        cursor.hidden = false;
        again();
      }
      return;
    }
    // Ctrl+C copies while text is selected, as in a browser's terminal.
    if (event.ctrlKey && (event.key === 'c' || event.key === 'C') && String(window.getSelection()) !== '') return;
    var key = kalKeys.fromEvent(event);
    if (!key) return;
    if (key.prevent) event.preventDefault();
    audioContext();
    if (started) press([key.code]);
  }

  function onPaste(event) {
    if (document.activeElement !== terminal || document.body.dataset.state !== 'running' || !started) return;
    var data = event.clipboardData || window.clipboardData;
    if (!data) return;
    event.preventDefault();
    press(kalKeys.fromText(data.getData('text')));
  }

  return {
    showRow: showRow, showCursor: showCursor, bell: bell, waitKey: waitKey, sleep: sleep,
    ended: ended, crashed: crashed,
  };
})();

Module.onAbort = function (what) { kalPage.crashed(what); };
