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
  var SMALLEST = 5;

  // The screen's font and padding for a line height: the padding is half a
  // row above and below, half a cell at the sides.
  function cells(lineHeight) {
    return { font: lineHeight / LINE, line: lineHeight, padding: lineHeight / 2 };
  }

  // The line height for measures of CSS pixels:
  //   screen: { width, height } of the screen with its border at PROBE,
  //   view: { width, height } of the window's layout area,
  //   zoom: how far the page is zoomed in since it opened (1: not),
  //   header, footer: their heights,
  //   keys: 'beside' or 'below' where the on-screen keys show, and
  //   keysWidth, keysHeight: their size there.
  // Zoomed in, the screen grows past the window, as zoom does to any page.
  function lineHeight(m) {
    var roomWidth = m.view.width * m.zoom;
    var roomHeight = m.view.height * m.zoom - m.header - m.footer;
    if (m.keys === 'beside') roomWidth -= m.keysWidth;
    else if (m.keys === 'below') roomHeight -= m.keysHeight;
    var font = (PROBE / LINE) * Math.min((roomWidth * 0.98) / m.screen.width, (roomHeight * 0.98) / m.screen.height);
    return Math.max(SMALLEST, Math.floor(LINE * font));
  }

  // Where the on-screen keys go in a window `width` x `height`, and
  // whether turning the device would give a larger screen: { keys, turn }.
  // Beside the screen on a device held sideways, below it upright. Turned,
  // the screen would get the width less the keys (`besideWidth`), or what
  // the height leaves after the page's lines (about 60 px) times 1.6, the
  // screen's shape (80 cells of 0.6 em by 25 rows of 1.2 em): a phone
  // gains, a tablet, whose upright width already gives a large screen, not.
  function keysPlace(width, height, besideWidth) {
    var wide = width > height;
    return { keys: wide ? 'beside' : 'below', turn: !wide && Math.min(height - besideWidth, (width - 60) * 1.6) > width };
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
