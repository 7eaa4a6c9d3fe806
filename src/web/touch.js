// The on-screen keys for a touch screen: a keypad, the letters and the
// editing keys, each typing through the page's one key path, and a field
// that opens the device's own keyboard. They show on a device whose main
// pointer is a finger, or from the first touch on any other.
var kalTouch = (function () {
  var BREAK = 3, BACKSPACE = 8, ENTER = 13, ESCAPE = 27;
  // The digits as the PC keypad lays them out, which the games' directions
  // follow (8 up, 4 left, 3 down and right), the wide 0 and the point below;
  // beside them the rest of a typed number, the play-again answers and the
  // editing keys. Each key: [its name, which it shows, the key code if not
  // its first character's, columns, the class of a long name].
  var DIGITS = [
    ['7'], ['8'], ['9'], ['Back<wbr>space', BACKSPACE, 2, 'word'], ['Escape', ESCAPE, 1, 'word'],
    ['4'], ['5'], ['6'], ['E'], ['Y'], ['N'],
    ['1'], ['2'], ['3'], ['-'], ['<'], ['>'],
    ['0', 0, 2], ['.'], ['Enter', ENTER, 3],
  ];
  // The letters A to Z and Backspace, then the digits in a row as on a
  // keyboard and Enter: a grid's guess, a letter and a number, without a
  // switch of panels.
  var LETTERS = [];
  for (var c = 65; c <= 90; ++c) LETTERS.push([String.fromCharCode(c)]);
  LETTERS.push(DIGITS[3]);
  for (c = 1; c <= 10; ++c) LETTERS.push([String(c % 10)]);
  LETTERS.push(['Enter', ENTER, 4]);

  var touch, sheet, hint, panels, switches, keyboard, endKey, showKeys, field;
  // A key's side and the gap between keys, in CSS px, as the stylesheet
  // sizes them.
  var side, gap;
  var endTimer = 0;

  function element(parent, tag, className, text) {
    var node = parent.appendChild(document.createElement(tag));
    if (className) node.className = className;
    if (text) node.textContent = text;
    return node;
  }

  // A key is a button named by its text, the key as the player reads it (a
  // long name may break at a <wbr>); its value says what a tap does: a key
  // code, or one of the bar's actions.
  function button(parent, text, value, columns, className) {
    var key = element(parent, 'button', className);
    key.innerHTML = text;
    key.type = 'button';
    key.value = String(value);
    if (columns) key.style.setProperty('grid-column', 'span ' + columns);
    return key;
  }

  // The keypad's digits keep the rows of the PC's, 7 8 9 on top and 0
  // below 1, however many keys the panel is wide: the rest fill the places
  // beside them in turn.
  function panel(keys, className) {
    var grid = element(sheet, 'div', 'keys panel ' + className);
    for (var i = 0; i < keys.length; ++i) {
      var k = keys[i];
      var key = button(grid, k[0], k[1] || k[0].charCodeAt(0), k[2], k[3]);
      if (!className && /\d/.test(k[0])) key.style.setProperty('grid-row', 4 - Math.ceil(k[0] / 3) + '');
    }
    return grid;
  }

  function build() {
    var style = window.getComputedStyle(touch);
    side = parseFloat(style.getPropertyValue('--key'));
    gap = parseFloat(style.getPropertyValue('--gap'));
    // When the keys are hidden, their place keeps the key that brings them
    // back.
    showKeys = button(touch, 'Show keys', 'show');
    showKeys.hidden = true;
    sheet = element(touch, 'div');
    hint = element(sheet, 'p', '', 'Turn the device sideways for a larger screen.');
    panels = { 'digits': panel(DIGITS, ''), 'letters': panel(LETTERS, 'letters') };
    var bar = element(sheet, 'div', 'keys bar');
    switches = { 'digits': button(bar, '123', 'digits'), 'letters': button(bar, 'ABC', 'letters') };
    keyboard = button(bar, 'Keyboard', 'keyboard', 2);
    keyboard.setAttribute('aria-pressed', 'false');
    button(bar, 'Hide keys', 'hide');
    // On the touch layout the page's Full screen key is this one, which
    // places the keys anew as the page goes full screen and back.
    kalFullScreen.setUp(button(bar, 'Full screen', 'full'), handBack, place);
    endKey = button(bar, 'End', 'end');

    // What the device's keyboard commits into this field becomes keys; the
    // page's own key handler leaves it alone.
    field = element(sheet, 'input');
    field.type = 'text';
    field.setAttribute('data-own-keys', '');
    field.setAttribute('aria-label', "The device's keyboard");
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.spellcheck = false;
    field.addEventListener('keydown', onFieldKey);
    field.addEventListener('beforeinput', onBeforeInput);
    field.addEventListener('input', function (event) { if (!event.isComposing) commit(); });
    field.addEventListener('compositionend', commit);
    field.addEventListener('focus', function () { typing(true); });
    field.addEventListener('blur', function () { typing(false); });

    // A tap must not take the focus from where the keys go (the screen, or
    // the field while the device's keyboard is open); it shows the key down
    // from the first moment, before the browser's own pressed state.
    touch.addEventListener('pointerdown', function (event) {
      var key = event.target.closest('button');
      if (!key) return;
      event.preventDefault();
      key.classList.add('down');
    });
    var up = function (event) {
      var key = event.target.closest('button');
      if (key) key.classList.remove('down');
    };
    touch.addEventListener('pointerup', up);
    touch.addEventListener('pointercancel', up);
    touch.addEventListener('pointerout', up);
    touch.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    touch.addEventListener('click', onTap);

    choose('digits');
    window.addEventListener('resize', place);
  }

  function onTap(event) {
    var key = event.target.closest('button');
    if (!key) return;
    var value = key.value;
    if (value !== 'end') disarm();
    if (value === 'digits' || value === 'letters') choose(value);
    else if (value === 'keyboard') toggleKeyboard();
    else if (value === 'hide' || value === 'show') fold(value === 'hide');
    else if (value === 'end') end();
    else if (value !== 'full') kalPage['typeKey'](Number(value));
  }

  // One panel at a time; the device's keyboard, when open, follows it.
  function choose(name) {
    for (var other in panels) {
      panels[other].hidden = other !== name;
      switches[other].setAttribute('aria-pressed', String(other === name));
    }
    field.setAttribute('inputmode', name === 'digits' ? 'decimal' : 'text');
    if (document.activeElement === field) {
      // A keyboard already open takes a new mode only when focused anew.
      field.blur();
      field.focus();
    }
  }

  function toggleKeyboard() {
    if (document.activeElement !== field) {
      field.focus();
      return;
    }
    field.blur();
    handBack();
  }

  // The keys go back to the screen, so play goes on.
  function handBack() {
    document.getElementById('terminal').focus();
  }

  // Ctrl+C ends the program: the first tap asks, a second one within a few
  // seconds ends it.
  function end() {
    if (!endTimer) {
      endKey.textContent = 'Really end?';
      endKey.classList.add('armed');
      endTimer = setTimeout(disarm, 4000);
      return;
    }
    disarm();
    kalRun.endTapped();
    kalPage['typeKey'](BREAK);
  }

  function disarm() {
    if (!endTimer) return;
    clearTimeout(endTimer);
    endTimer = 0;
    endKey.textContent = 'End';
    endKey.classList.remove('armed');
  }

  // While the device's keyboard is open it takes the room of the panels,
  // which give theirs to the screen; the bar stays, to switch its mode or
  // close it.
  function typing(open) {
    keyboard.setAttribute('aria-pressed', String(open));
    touch.classList.toggle('typing', open);
    place();
  }

  // Keys with a name (Enter, Backspace, the arrows of a keyboard plugged in)
  // and Ctrl's are typed as they come; text, which an on-screen keyboard
  // may announce only as key 229 "Unidentified", comes in the input event.
  function onFieldKey(event) {
    if (event.isComposing || event.keyCode === 229 || (event.key.length === 1 && !event.ctrlKey)) return;
    var key = kalKeys['fromEvent'](event);
    if (!key) return;
    event.preventDefault();
    kalPage['typeKey'](key['code']);
  }

  function onBeforeInput(event) {
    var type = event.inputType;
    var code = type === 'insertLineBreak' || type === 'insertParagraph' ? ENTER : type === 'deleteContentBackward' ? BACKSPACE : 0;
    if (!code || !event.cancelable) return;
    event.preventDefault();
    kalPage['typeKey'](code);
  }

  function commit() {
    var codes = kalKeys['fromText'](field.value);
    field.value = '';
    for (var i = 0; i < codes.length; ++i) kalPage['typeKey'](codes[i]);
  }

  // Hidden, the keys leave only the key that shows them again.
  function fold(hide) {
    var focused = document.activeElement;
    disarm();
    if (hide && focused === field) field.blur();
    sheet.hidden = hide;
    showKeys.hidden = !hide;
    touch.classList.toggle('folded', hide);
    place();
    // A player on the keyboard or a screen reader stays on the switch.
    if (touch.contains(focused)) (hide ? showKeys : touch.querySelector('button[value=hide]')).focus();
  }

  function place() {
    var placed = kalFit.keysPlace(window.innerWidth, window.innerHeight, side, gap, document.fullscreenElement);
    document.body.dataset['touch'] = placed.keys;
    touch.classList.toggle('narrow', placed.narrow);
    hint.hidden = !placed.turn;
    kalPage['fit']();
  }

  // Once the keys show, the help line speaks of them rather than of Ctrl+C
  // and F6, which a touch screen has no key for.
  var HELP = 'A digit chooses a game, 0 ends \u00b7 End, tapped twice, ends the program \u00b7 ' +
      'Keyboard opens the device\'s own keyboard';

  function show() {
    if (panels) return;
    build();
    var help = document.getElementById('help');
    if (help) help.textContent = HELP;
    // The end is said at the keys' top, beside the screen or right below
    // it, where the player looks, not below the keys and the help.
    touch.insertBefore(document.getElementById('end'), touch.firstChild);
    touch.hidden = false;
    place();
  }

  function firstTouch(event) {
    if (event.type === 'pointerdown' && event.pointerType !== 'touch') return;
    window.removeEventListener('pointerdown', firstTouch, true);
    window.removeEventListener('touchstart', firstTouch, true);
    show();
  }

  touch = document.getElementById('touch');
  if (touch) {
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) show();
    else {
      window.addEventListener('pointerdown', firstTouch, true);
      window.addEventListener('touchstart', firstTouch, true);
    }
  }
  return { 'show': show };
})();
