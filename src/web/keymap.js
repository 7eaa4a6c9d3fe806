// The keys of a browser's keydown event, turned into the keys the terminal
// edition produces: an ordinary key is its character code, an extended key
// 256 plus the PC keyboard's scan code (the C++ side, web_platform.h, reads
// this form). Shared by the page and by the tests that run it under Node.
var kalKeys = (function () {
  var EXTENDED = 256;
  var UNKNOWN = EXTENDED + 0;  // an extended key no prompt gives a function

  // The tables are looked up by the browser's own key names: their keys are
  // quoted, so that a minifier that renames properties keeps them as the
  // browser spells them.
  var control = { 'Enter': 13, 'Escape': 27, 'Backspace': 8, 'Tab': 9 };
  var extended = {
    'ArrowUp': 72, 'ArrowDown': 80, 'ArrowLeft': 75, 'ArrowRight': 77,
    'Home': 71, 'End': 79, 'PageUp': 73, 'PageDown': 81, 'Insert': 82, 'Delete': 83,
    'F1': 59, 'F2': 60, 'F3': 61, 'F4': 62, 'F5': 63, 'F6': 64, 'F7': 65, 'F8': 66, 'F9': 67, 'F10': 68,
    'F11': 133, 'F12': 134,
    // The keypad's middle key with Num Lock off: a terminal sends a
    // sequence for it that names no key the games know.
    'Clear': 0,
  };
  // Ctrl with the cursor keys, as the PC keyboard codes them. Ctrl+Page Up
  // and Ctrl+Page Down are left to the browser, which changes tabs with them.
  var withCtrl = { 'ArrowLeft': 115, 'ArrowRight': 116, 'End': 117, 'Home': 119, 'ArrowUp': 141, 'ArrowDown': 145 };
  // Reload, full screen and the developer tools keep their browser action;
  // the program sees the key all the same, as a terminal would pass it on.
  var browserKeeps = { 'F5': true, 'F11': true, 'F12': true };

  function taken(code, key) {
    return { 'code': code, 'prevent': !browserKeeps[key] };
  }

  // On a layout whose letters are not Latin (Cyrillic, Greek, Hebrew ...)
  // a letter or digit key types what it is labelled on a US keyboard, so
  // that the games' letters can be answered; an ASCII character, as on the
  // terminal, stays what the layout types (an AZERTY "&" stays "&").
  function usKey(key, code, shift) {
    if (key.length !== 1 || (key >= ' ' && key <= '~')) return key;
    var letter = /^Key([A-Z])$/.exec(code);
    if (letter) return shift ? letter[1] : letter[1].toLowerCase();
    var digit = /^Digit([0-9])$/.exec(code);
    return digit ? digit[1] : key;
  }

  // The key for `event` (key, code, ctrlKey, altKey, metaKey, shiftKey), or
  // null when the program takes no key from it and the browser keeps it.
  function fromEvent(event) {
    var key = event.key;
    if (event.isComposing || event.metaKey || key === undefined) return null;
    key = usKey(key, event.code || '', event.shiftKey);
    // The keypad's digits by the physical key: with Num Lock on they are
    // digits, with it off the browser reports them as cursor keys (below).
    if (/^Numpad[0-9]$/.test(event.code) && /^[0-9]$/.test(key)) return taken(key.charCodeAt(0), key);
    if (event.ctrlKey && !event.altKey) {
      if (key === 'c' || key === 'C') return taken(3, key);  // Ctrl+C: the break
      if (withCtrl[key] !== undefined) return taken(EXTENDED + withCtrl[key], key);
      return null;  // the browser's own shortcuts (Ctrl+R, Ctrl+V, Ctrl+W ...)
    }
    // Alt alone opens the browser's menus; Ctrl+Alt is AltGr on many
    // layouts and types a character.
    if (event.altKey && !event.ctrlKey) return null;
    if (key === 'Tab' && event.shiftKey) return taken(UNKNOWN, key);
    if (control[key] !== undefined) return taken(control[key], key);
    if (extended[key] !== undefined) return taken(EXTENDED + extended[key], key);
    if (key.length === 1) {
      var c = key.charCodeAt(0);
      // The program prints only ASCII; other characters have no key here.
      if (c >= 32 && c < 127) return taken(c, key);
    }
    return null;
  }

  // The keys a pasted text types: its characters, a line end as Enter.
  function fromText(text) {
    var codes = [];
    var normalized = String(text).replace(/\r\n?/g, '\n');
    for (var i = 0; i < normalized.length; ++i) {
      var c = normalized.charCodeAt(i);
      if (c === 10) codes.push(13);
      else if (c === 9) codes.push(9);
      else if (c >= 32 && c < 127) codes.push(c);
    }
    return codes;
  }

  return { 'fromEvent': fromEvent, 'fromText': fromText, 'EXTENDED': EXTENDED };
})();
