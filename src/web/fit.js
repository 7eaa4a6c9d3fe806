// The largest screen that fits the window: the 80 x 25 cells, half a row
// of black above and below, at a line height of whole pixels, so that
// every engine lays the rows out at the pitch the cursor is placed by.
var kalFit = (function () {
  // The line height at which the page measures the screen: a font of 100
  // px, large enough that the measure's rounding is lost in the scaling.
  var PROBE = 120;
  // Each font pixel takes this many pixels of line, as the stylesheet's
  // first guess has it.
  var LINE = 1.2;
  // Full screen, the rows as close as the font's own height allows (DejaVu
  // Sans Mono's is 1.164 em), as on a text terminal: a phone held
  // sideways, whose height holds the screen, gets a 12 px font from rows
  // of 14 px, not 11.7.
  var TIGHT = 7 / 6;
  var SMALLEST = 5;

  // The screen's font and padding for a line height, `tight` in full
  // screen: the padding is half a row above and below, half a cell at the
  // sides.
  function cells(lineHeight, tight) {
    return { font: lineHeight / (tight ? TIGHT : LINE), line: lineHeight, padding: lineHeight / 2 };
  }

  // The line height for measures of CSS pixels:
  //   screen: { width, height } of the screen with its border at PROBE,
  //   view: { width, height } of the window's layout area,
  //   zoom: how far the page is zoomed in since it opened (1: not),
  //   header, footer: their heights,
  //   keys: 'beside' or 'below' where the on-screen keys show, and
  //   keysWidth, keysHeight: their size there,
  //   full: whether the page is full screen.
  // Zoomed in, the screen grows past the window, as zoom does to any page.
  function lineHeight(m) {
    var roomWidth = m.view.width * m.zoom;
    var roomHeight = m.view.height * m.zoom - m.header - m.footer;
    if (m.keys === 'beside') roomWidth -= m.keysWidth;
    else if (m.keys === 'below') roomHeight -= m.keysHeight;
    var ratio = m.full ? TIGHT : LINE;
    var font = (PROBE / LINE) * Math.min((roomWidth * 0.98) / m.screen.width, ((roomHeight * 0.98) / m.screen.height) * (LINE / ratio));
    return Math.max(SMALLEST, Math.floor(ratio * font));
  }

  // Where the on-screen keys go in a window `width` x `height`, whether
  // turning the device would give a larger screen, and whether they stand
  // narrow: { keys, turn, narrow }. Beside the screen on a device held
  // sideways, below it upright, seven keys wide (keys of `side` px, `gap`
  // between). Turned, the screen would get the width less the keys, or
  // what the height leaves after the page's lines (about 60 px) times 1.6,
  // the screen's shape (80 cells of 0.6 em by 25 rows of 1.2 em): a phone
  // gains, a tablet, whose upright width already gives a large screen, not.
  // Full screen (`full`), where the device's keyboard and hiding the keys
  // buy nothing, the keys beside stand five wide, the letters, the digits,
  // Enter, Backspace, the switch and End in eight rows, where the height
  // holds those and the end's line (20 px) below the screen: the width
  // they give up makes a phone's font 12 px.
  function keysPlace(width, height, side, gap, full) {
    var wide = width > height;
    return {
      keys: wide ? 'beside' : 'below',
      turn: !wide && Math.min(height - 7 * side - 8 * gap, (width - 60) * 1.6) > width,
      narrow: !!full && wide && height >= 8 * (side + gap) + gap + 20,
    };
  }

  // The zoom the browser opened the page at, where it tells: Chromium
  // measures its window (`outer` wide) in the screen's pixels and the page
  // (`inner`) in CSS pixels, which the zoom enlarges. A window wider than
  // the pixel `ratio` allows holds something beside the page (the
  // developer tools) instead; Firefox measures both in CSS pixels.
  function openingZoom(outer, inner, ratio) {
    var zoom = outer / inner;
    return zoom > 1.05 && zoom < ratio * 1.02 ? zoom : 1;
  }

  return { PROBE: PROBE, cells: cells, lineHeight: lineHeight, keysPlace: keysPlace, openingZoom: openingZoom };
})();
