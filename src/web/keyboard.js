// The player's keys, from the keyboard, a paste or the on-screen keys
// alike, handed to the program as the key map gives them; those typed
// before its first screen wait for it.
var kalKeyboard = (function () {
  var BREAK = 3;
  var ENTER = 13;
  var terminal = document.getElementById('terminal');
  var muteSwitch = document.getElementById('mute');
  var hooks = null;
  var started = false;  // the program has shown its first screen
  var early = [];

  // hooks: given(count, byBreak), the program was handed keys, Ctrl+C among
  // them if byBreak; keyCame(), a key of the player's, whatever became of
  // it; running(); restartable() and restart(), the ended program's new
  // start; readScreen(); focusScreen(), the screen focused anew.
  function setUp(given) {
    hooks = given;
    // Keys reach the program wherever focus is on the page, but for the
    // controls that take keys of their own.
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('paste', onPaste);
    terminal.addEventListener('mousedown', function () { terminal.focus(); });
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

  // All keys are queued before the program runs on, as a terminal delivers
  // a paste in one read: a paste longer than the queue loses its end.
  function press(codes) {
    var byBreak = false;
    for (var i = 0; i < codes.length; ++i) {
      Module['_kal_web_key'](codes[i]);
      if (codes[i] === BREAK) byBreak = true;
    }
    if (codes.length > 0) hooks.given(codes.length, byBreak);
  }

  function deliver(codes) {
    hooks.keyCame();
    if (started) press(codes);
    else early = kalEarlyKeys.add(early, codes);
  }

  // One key as the keyboard would type it, for the on-screen keys.
  function typeKey(code) {
    if (!hooks.running()) {
      if (code === ENTER && hooks.restartable()) hooks.restart();
      return;
    }
    deliver([code]);
  }

  // Controls that take keys of their own (but Ctrl+C): the Sound switch,
  // the touch keys' text field, anything marked data-own-keys.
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
      if (terminal.contains(document.activeElement)) muteSwitch.focus();
      else hooks.focusScreen();
      return;
    }
    // Alt+R, on any layout, reads the screen again.
    if (event.code === 'KeyR' && event.altKey && plain) {
      event.preventDefault();
      hooks.readScreen();
      return;
    }
    var key = kalKeys['fromEvent'](event);
    var target = event.target, byBreak = key && key['code'] === BREAK;
    // Ctrl+C ends the program wherever the focus is, but copies while text
    // is selected, as in a browser's terminal.
    if (!key || (ownsKeys(target) && !byBreak)) return;
    if (byBreak && (String(window.getSelection()) !== '' || target.selectionStart !== target.selectionEnd)) return;
    if (!hooks.running()) {
      if (key['code'] === ENTER && hooks.restartable()) {
        event.preventDefault();
        hooks.restart();
      }
      return;
    }
    if (key['prevent']) event.preventDefault();
    deliver([key['code']]);
  }

  function onPaste(event) {
    if (ownsKeys(event.target) || !hooks.running()) return;
    var data = event.clipboardData || window.clipboardData;
    if (!data) return;
    event.preventDefault();
    deliver(kalKeys['fromText'](data.getData('text')));
  }

  return { setUp: setUp, beginShowing: beginShowing, typeKey: typeKey };
})();
