// The screen on the page: its 25 rows of text, each rewritten in place
// where it changed, and the PC's cursor on its cell, blinking.
var kalScreen = (function () {
  var ROWS = 25;
  var COLUMNS = 80;
  var blank = new Array(COLUMNS + 1).join(' ');
  var screen = document.getElementById('screen');
  var cursor = document.getElementById('cursor');
  var terminal = document.getElementById('terminal');
  var rowNodes = [];
  var cursorRow = 1, cursorColumn = 1, lineHeight = 0;
  var hooks = null;
  var showing = false, drew = false, rowsWritten = false, follow = false;
  var lessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  var blink = kalBlink.create(
    function () { return performance.now(); },
    { set: function (run, ms) { return setTimeout(run, ms); }, clear: function (handle) { clearTimeout(handle); } },
    function (shown) { cursor.classList.toggle('off', !shown); });

  // The screen's text is its rows joined by line ends; each row is one text
  // node. Each line end is an element laid out as a block (shell.html), so
  // that every row is a paragraph of its own and a row's change lays out
  // and repaints that row alone. The line end's text is "\n", so that the
  // screen's text, a selection and a copy read as rows.
  //
  // hooks.rowWritten(row, text) hears of each row written, changed or
  // not, and hooks.rowsDrawn() of the drawing that wrote rows, once it is
  // done.
  function setUp(given) {
    hooks = given;
    screen.textContent = '';
    for (var r = 0; r < ROWS; ++r) {
      if (r > 0) screen.appendChild(document.createElement('span')).textContent = '\n';
      rowNodes.push(screen.appendChild(document.createTextNode(blank)));
    }
    if (lessMotion && lessMotion.addEventListener) lessMotion.addEventListener('change', function () { blinking(!cursor.hidden); });
  }

  function rows() {
    var texts = [];
    for (var r = 0; r < ROWS; ++r) texts.push(rowNodes[r].nodeValue);
    return texts;
  }

  // Row `row` (from 1) was written and reads `text`. Only the changed
  // stretch is rewritten, so that a selection elsewhere on the row stays;
  // a row written with the text it had is only heard of.
  function showRow(row, text) {
    var node = rowNodes[row - 1];
    var change = kalRowChange.stretch(node.nodeValue, text);
    if (change) node.replaceData(change.start, change.oldEnd - change.start, text.slice(change.start, change.newEnd));
    rowsWritten = true;
    hooks.rowWritten(row, text);
    afterShow(!!change);
  }

  function showCursor(row, column) {
    cursorRow = row;
    cursorColumn = column;
    place();
    screen.dataset['cursorRow'] = row;
    screen.dataset['cursorColumn'] = column;
    afterShow(true);
  }

  // Once the program has drawn and waits again (a microtask, no timer):
  // the blink's step if it is nearly due, unless nothing changed, the
  // reader's look at the rows written and, on a screen larger than the
  // window, the cursor's cell scrolled into view, where the player's next
  // key goes.
  function afterShow(changed) {
    drew = drew || changed;
    if (showing) return;
    showing = true;
    Promise.resolve().then(function () {
      showing = false;
      if (follow) cursor.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      if (drew) blink.drawn();
      if (rowsWritten) hooks.rowsDrawn();
      drew = rowsWritten = false;
    });
  }

  function place() {
    cursor.style.left = (cursorColumn - 0.5) + 'ch';
    cursor.style.top = (cursorRow - 0.5) * lineHeight + 'px';
  }

  function cursorAt() { return { row: cursorRow, column: cursorColumn }; }

  // A terminal just cleared: blank rows, the cursor home and shown.
  function clear() {
    for (var r = 0; r < ROWS; ++r) rowNodes[r].nodeValue = blank;
    delete screen.dataset['cursorRow'];
    delete screen.dataset['cursorColumn'];
    cursorRow = cursorColumn = 1;
    place();
    cursor.hidden = false;
    blinking(true);
  }

  // The ended program's screen keeps its rows, without a cursor.
  function stand() {
    cursor.hidden = true;
    blinking(false);
  }

  // The font, line height and padding of a line height of `pixels`, the
  // rows `tight` in full screen.
  function setLineHeight(pixels, tight) {
    var cells = kalFit.cells(pixels, tight);
    var style = terminal.style;
    style.fontSize = cells.font + 'px';
    style.lineHeight = cells.line + 'px';
    style.padding = cells.padding + 'px 0.5ch';
    lineHeight = pixels;
  }

  // The screen at line height `pixels` and its cursor placed so; `larger`:
  // whether the screen outgrows the window, which then follows the cursor.
  function size(pixels, larger, tight) {
    follow = larger;
    setLineHeight(pixels, tight);
    cursor.style.height = pixels + 'px';
    place();
  }

  function blinking(on) { blink.start(on && !(lessMotion && lessMotion.matches)); }

  return {
    setUp: setUp, rows: rows, showRow: showRow, showCursor: showCursor, cursorAt: cursorAt, clear: clear, stand: stand,
    setLineHeight: setLineHeight, size: size, blinking: blinking, stir: blink.stir,
  };
})();
