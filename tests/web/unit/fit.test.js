// The screen's fit to the window: the line height for the page's measures.
'use strict';
const assert = require('assert/strict');
const { test } = require('node:test');
const { load } = require('./load');

const { kalFit } = load('fit');
// The screen with its border at the probe's line height, in DejaVu Sans
// Mono: 81 cells of 0.602 of the font wide (the border is half a cell each
// side), 26 rows high (half a row above and below).
const SCREEN = { width: 81 * 0.602 * (kalFit.PROBE / 1.2), height: 26 * kalFit.PROBE };
const measures = (view, extra = {}) => ({ screen: SCREEN, view, zoom: 1, header: 31, footer: 28, keysWidth: 0, keysHeight: 0, ...extra });

test('the line height is the largest of whole pixels at which the screen fits the room the page leaves it', () => {
  const cases = [
    // [what, measures, line height]
    ['a desktop window', measures({ width: 1280, height: 720 }), 24],
    ['a wide window, held by its height', measures({ width: 1920, height: 1080 }), 38],
    ['a narrow window, held by its width', measures({ width: 800, height: 900 }), 19],
    // A phone held landscape with the keys beside: 534 px of the width and
    // 331 of the height are the screen's; the height holds it.
    ['a phone sideways, the keys beside', measures({ width: 844, height: 390 }, { keys: 'beside', keysWidth: 310 }), 12],
    ['a phone upright, the keys below', measures({ width: 390, height: 844 }, { keys: 'below', keysHeight: 380 }), 9],
    ['a tablet, the keys below', measures({ width: 1024, height: 768 }, { keys: 'below', keysHeight: 380 }), 12],
    // Upright but nearly square, the height holds the screen once the keys
    // below have theirs, which no row may lie under.
    ['a square window upright, the keys below', measures({ width: 700, height: 800 }, { keys: 'below', keysHeight: 430 }), 11],
    // The device's keyboard open: the page fits what is seen above it.
    ['a phone sideways, its own keyboard open', measures({ width: 844, height: 190 }, { keys: 'beside', keysWidth: 310 }), 5],
    ['keys measured but not shown', measures({ width: 1280, height: 720 }, { keysWidth: 310, keysHeight: 380 }), 24],
    ['a window too small for any text', measures({ width: 100, height: 60 }), 5],
    // Zoomed in, the screen grows past the window, as any page does.
    ['zoomed in twice', measures({ width: 1280, height: 720 }, { zoom: 2 }), 52],
    // Full screen, without the header and the help, the rows close: the
    // phone's keys five wide (238 px) give a 12 px font, seven wide a
    // smaller one; a desktop's screen grows too.
    ['a phone sideways full screen, the keys narrow', measures({ width: 844, height: 390 }, { header: 0, footer: 8, keys: 'beside', keysWidth: 238, full: true }), 14, 12],
    ['a phone sideways full screen, the keys seven wide', measures({ width: 844, height: 390 }, { header: 0, footer: 8, keys: 'beside', keysWidth: 330, full: true }), 12],
    ['a desktop full screen', measures({ width: 1280, height: 720 }, { header: 0, footer: 28, full: true }), 26, 22],
  ];
  for (const [what, m, lineHeight, least] of cases) {
    assert.equal(kalFit.lineHeight(m), lineHeight, what);
    const cells = kalFit.cells(lineHeight, m.full);
    const font = cells.font;
    if (least) assert.ok(font >= least, `${what}: ${font} px`);
    const width = (SCREEN.width * font) / (kalFit.PROBE / 1.2);
    const room = m.view.width * m.zoom - (m.keys === 'beside' ? m.keysWidth : 0);
    if (lineHeight > 5) assert.ok(width <= room, `${what}: ${width} px wide in ${room}`);
    const height = 26 * lineHeight + m.header + m.footer + (m.keys === 'below' ? m.keysHeight : 0);
    if (lineHeight > 5) assert.ok(height <= m.view.height * m.zoom, `${what}: ${height} px high`);
  }
});

test('a line height gives the font and the padding of half a row, the font larger in full screen\'s close rows', () => {
  const cases = [
    [kalFit.PROBE, false, 100, 60], [12, false, 10, 6], [26, false, 26 / 1.2, 13],
    [14, true, 12, 7], [21, true, 18, 10.5],
  ];
  for (const [line, tight, font, padding] of cases) assert.deepEqual(kalFit.cells(line, tight), { font, line, padding });
});

test('the keys go beside a window held sideways, below one upright, with the hint to turn it where that gives more, and full screen five wide where eight rows fit', () => {
  const cases = [
    // [width, height, full screen, where the keys go, whether turning
    // gives more, whether they stand narrow]
    [844, 390, false, 'beside', false, false], [1024, 768, false, 'beside', false, false], [800, 800, false, 'below', false, false],
    [390, 844, false, 'below', true, false], [360, 780, false, 'below', true, false], [360, 640, false, 'below', false, false],
    [768, 1024, false, 'below', false, false],
    [150, 800, false, 'below', false, false],
    // Full screen: eight rows of keys (368 px) and the end's line below
    // the screen fit 390 px, not 360.
    [844, 390, true, 'beside', false, true], [915, 412, true, 'beside', false, true], [1024, 768, true, 'beside', false, true],
    [800, 360, true, 'beside', false, false], [390, 844, true, 'below', true, false],
  ];
  for (const [width, height, full, keys, turn, narrow] of cases) {
    assert.deepEqual(kalFit.keysPlace(width, height, 44, 2, full), { keys, turn, narrow }, `${width} x ${height}${full ? ' full screen' : ''}`);
  }
});

test('the zoom a page opens at is the window\'s width over the page\'s, where the pixel ratio allows that much', () => {
  const cases = [
    // [what, outer width, inner width, pixel ratio, zoom]
    ['not zoomed', 1280, 1280, 1, 1],
    ['zoomed to 200 %', 1280, 640, 2, 2],
    ['zoomed to 150 % on a screen of 2 pixels a pixel', 1280, 853, 3, 1280 / 853],
    ['a screen of 2 pixels a pixel, not zoomed', 1280, 1280, 2, 1],
    // The developer tools beside the page: no zoom gives such a width.
    ['the developer tools beside the page', 1280, 700, 1, 1],
    // A phone's browser widens the page past the window for a large screen.
    ['a page wider than the window', 390, 980, 3, 1],
    ['a window whose size is not known yet', 0, 640, 2, 1],
  ];
  for (const [what, outer, inner, ratio, zoom] of cases) assert.equal(kalFit.openingZoom(outer, inner, ratio), zoom, what);
});
