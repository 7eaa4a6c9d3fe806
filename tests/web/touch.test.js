// The page on a touch screen, in Chromium's device emulation (touch, a
// phone's pixel ratio): whole games played by tapping the on-screen keys,
// the device's own keyboard, the layout at phone and tablet sizes, and the
// keys' accessibility. Run by run.sh: KAL_PLAY_SCRIPT names the tool,
// KAL_WEB_PAGE the page.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { launch, pageUrl, ROOT } = require('./browser');
const { readScript, expectedScreen, screenRows, waitForText, play, scriptFile } = require('./script');
const { touchKey: key, tapKey: tap } = require('./touch_keys');

const TOOL = process.env.KAL_PLAY_SCRIPT;
const PHONE_UPRIGHT = { width: 390, height: 844 };
const PHONE_SIDEWAYS = { width: 844, height: 390 };
const TABLET = { width: 1024, height: 768 };
const TABLET_UPRIGHT = { width: 768, height: 1024 };
// The longest wait for a text outside a whole game: a fault shows at once.
const SHORT = 20000;

let touchBrowser, desktopBrowser;
before(async () => {
  assert.ok(TOOL, 'KAL_PLAY_SCRIPT must name the play_script tool');
  [touchBrowser, desktopBrowser] = await Promise.all([
    launch({ hasTouch: true, isMobile: true, deviceScaleFactor: 3 }),
    launch(),
  ]);
});
after(async () => {
  await Promise.all([touchBrowser, desktopBrowser].filter(Boolean).map((b) => b.close()));
});

// The on-screen key a script's key is tapped on: digits, letters and the
// typed number's keys as they read, the keypad's digits as digits.
function keyLabel(name) {
  const keypad = /^Numpad([0-9])$/.exec(name);
  if (keypad) return keypad[1];
  if (/^[a-z]$/.test(name)) return name.toUpperCase();
  if (/^([0-9A-Z.<>-]|Enter|Backspace|Escape)$/.test(name)) return name;
  throw new Error(`no on-screen key types ${name}`);
}

// A page on the touch screen at the title, driven by taps alone: a key
// script's keys become taps on the on-screen keys.
async function openTouch(viewport) {
  const page = await touchBrowser.context.newPage();
  await page.setViewportSize(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageUrl());
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  const tab = {
    engine: 'chromium',
    page,
    errors,
    keys: 0,
    taps: 0,
    press: async (name) => {
      tab.keys += 1;
      tab.taps += await tap(page, keyLabel(name));
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, options) => page.waitForFunction(fn, arg, options),
    close: async () => {
      assert.deepEqual(errors, []);
      await page.close();
    },
  };
  return tab;
}

function assertSameScreen(actual, expected, what) {
  for (let r = 0; r < 25; ++r) assert.equal(actual.rows[r], expected.rows[r], `${what}: row ${r + 1}`);
  assert.equal(actual.rows.length, 25, what);
  assert.deepEqual(actual.cursor, expected.cursor, `${what}: cursor row and column`);
}

const bodyData = (page) => page.evaluate(() => ({ ...document.body.dataset }));

test('whole games played by taps alone end on the scripted platform\'s screens, upright, sideways and on a tablet', async () => {
  // Noah's ark and Church growth type numbers, Quail and Rapture letters
  // too, Moses' rod walks with the keypad. A grid's guesses, Quail's letter
  // and digit, Rapture's letter, digits and Enter, take a tap a key: the
  // only switch of panels is to the letters for the first "Y".
  const games = ['noahs_ark', 'church_growth', 'quail', 'rapture', 'moses_rod_keypad'];
  const layouts = { 'upright': PHONE_UPRIGHT, 'sideways': PHONE_SIDEWAYS, 'tablet': TABLET };
  const runs = [];
  for (const [layout, viewport] of Object.entries(layouts)) {
    for (const name of games) {
      runs.push(
        (async () => {
          const what = `${name} ${layout}`;
          const tab = await openTouch(viewport);
          const expected = expectedScreen(TOOL, scriptFile(name));
          assertSameScreen(await play(tab, readScript(scriptFile(name)), expected), expected, what);
          if (name === 'quail' || name === 'rapture') assert.equal(tab.taps, tab.keys + 1, `${what}: ${tab.taps} taps for ${tab.keys} keys`);
          assert.equal((await bodyData(tab.page)).touch, layout === 'upright' ? 'below' : 'beside', what);
          await tab.close();
        })(),
      );
    }
  }
  await Promise.all(runs);
});

// The boxes of the screen (with its black border), the shown keys and the
// viewport.
function measure(page) {
  return page.evaluate(() => {
    const box = (node) => {
      const r = node.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const keys = [...document.querySelectorAll('#touch button')].filter((b) => b.offsetParent).map((b) => {
      const style = getComputedStyle(b);
      return { name: b.textContent, ...box(b), touchAction: style.touchAction, select: style.userSelect };
    });
    return {
      font: parseFloat(getComputedStyle(document.getElementById('terminal')).fontSize),
      screen: box(document.getElementById('terminal')),
      touch: box(document.getElementById('touch')),
      keys,
      hint: [...document.querySelectorAll('#touch p')].some((p) => p.offsetParent),
      end: box(document.getElementById('end')),
      help: document.getElementById('help').offsetParent ? box(document.getElementById('help')) : null,
      view: { width: innerWidth, height: innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
    };
  });
}

// The digits as the PC keypad lays them out, which the games' directions
// follow (8 up, 4 left, 3 down and right): 7 8 9 on the top row, 1 2 3
// below 4 5 6, the columns aligned, and 0 below 1.
const KEYPAD = [['7', '8', '9'], ['4', '5', '6'], ['1', '2', '3'], ['0']];
function assertKeypad(keys, what) {
  KEYPAD.forEach((row, r) => row.forEach((name, c) => {
    const key = keys[name];
    assert.ok(Math.abs(key.left - keys[KEYPAD[0][c]].left) < 1, `${what}: ${name} in the column of ${KEYPAD[0][c]}`);
    assert.ok(Math.abs(key.top - keys[row[0]].top) < 1, `${what}: ${name} in the row of ${row[0]}`);
    if (r > 0) assert.ok(key.top >= keys[KEYPAD[r - 1][c]].bottom, `${what}: ${name} below ${KEYPAD[r - 1][c]}`);
    if (c > 0) assert.ok(key.left >= keys[row[c - 1]].right, `${what}: ${name} right of ${row[c - 1]}`);
  }));
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
// The screen's box with its focus ring, 3 px drawn 2 px off its edge.
const ringed = (box) => ({ left: box.left - 5, top: box.top - 5, right: box.right + 5, bottom: box.bottom + 5 });

test('the keys sit beside or below the whole screen, each at least 44 x 44, at phone and tablet sizes, the keypad as a PC\'s and the digits with the letters', async () => {
  const page = await touchBrowser.context.newPage();
  await page.goto(pageUrl());
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  const layouts = [
    [PHONE_SIDEWAYS, 'beside', false], [PHONE_UPRIGHT, 'below', true],
    [TABLET, 'beside', false], [TABLET_UPRIGHT, 'below', false],
  ];
  for (const [viewport, placed, hint] of layouts) {
    await page.setViewportSize(viewport);
    for (const panel of ['ABC', '123']) {
      await key(page, panel).tap();
      await page.waitForTimeout(50);
      const what = `${viewport.width} x ${viewport.height} ${panel}`;
      const m = await measure(page);
      assert.equal((await bodyData(page)).touch, placed, what);
      assert.equal(m.hint, hint, `${what}: the hint that sideways is larger`);
      assert.ok(m.scroll.width <= m.view.width && m.scroll.height <= m.view.height, `${what}: no scrolling`);
      for (const box of [m.screen, m.touch, m.end]) {
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= m.view.width && box.bottom <= m.view.height, `${what}: ${JSON.stringify(box)} inside`);
      }
      assert.ok(m.keys.length >= 20, what);
      assert.ok(!overlaps(m.end, ringed(m.screen)), `${what}: the end's line covers the screen`);
      // Either panel types every digit, the letters' a grid's whole guess.
      const named = Object.fromEntries(m.keys.map((k) => [k.name, k]));
      for (const name of [...'0123456789', 'Enter', 'Backspace']) assert.ok(named[name], `${what}: ${name} shown`);
      if (panel === '123') assertKeypad(named, what);
      for (const k of m.keys) {
        assert.ok(k.width >= 44 && k.height >= 44, `${what}: ${k.name} is ${k.width} x ${k.height}`);
        assert.ok(!overlaps(k, ringed(m.screen)), `${what}: ${k.name} covers the screen or its focus ring`);
        assert.equal(k.touchAction, 'manipulation', `${what}: ${k.name}`);
        assert.equal(k.select, 'none', `${what}: ${k.name}`);
      }
      // The screen takes what the keys leave: the width when they are
      // below, the height (less the page's lines) when beside; its rows'
      // pitch of whole pixels costs up to a pixel of 9 on a phone.
      if (placed === 'below') assert.ok(m.screen.width >= m.view.width * 0.9, `${what}: ${m.screen.width} wide`);
      else assert.ok(m.screen.width + m.touch.width >= m.view.width * 0.9 || m.screen.height >= m.view.height * 0.75, what);
      if (viewport === PHONE_SIDEWAYS) assert.ok(m.font >= 10, `${what}: ${m.font} px`);
    }
  }
  // The help line names the keys on the page, not the keyboard's Ctrl+C.
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  assert.match(help, /End, tapped twice, ends the program/);
  assert.doesNotMatch(help, /Ctrl|F6/);
  await page.close();
});

const inside = (box, view) => box.left >= 0 && box.top >= 0 && box.right <= view.width && box.bottom <= view.height;

test('full screen, a phone held sideways gives the screen a 12 px font beside keys five wide, each at least 44 x 44, the keypad a PC\'s and the digits with the letters; the end is said below the screen', async () => {
  const tab = await openTouch(PHONE_SIDEWAYS);
  const { page } = tab;
  await key(page, 'Full screen').tap();
  await page.waitForFunction(() => document.fullscreenElement);
  await page.waitForTimeout(50);
  for (const [panel, other] of [['123', 'ABC'], ['ABC', '123']]) {
    if (panel === 'ABC') await key(page, panel).tap();
    await page.waitForTimeout(50);
    const m = await measure(page);
    assert.ok(m.font >= 12, `${panel}: ${m.font} px`);
    assert.ok(inside(m.screen, m.view) && m.scroll.height <= m.view.height && m.scroll.width <= m.view.width, `${panel}: the whole screen in view`);
    // The device's keyboard, Hide keys, Full screen and the shown panel's
    // switch give way; the other panel's and End stay.
    const named = Object.fromEntries(m.keys.map((k) => [k.name, k]));
    for (const gone of [panel, 'Keyboard', 'Hide keys', 'Full screen']) assert.equal(named[gone], undefined, `${panel}: ${gone}`);
    for (const name of [...'0123456789', 'Enter', 'Backspace', other, 'End']) assert.ok(named[name], `${panel}: ${name} shown`);
    if (panel === 'ABC') for (const letter of 'AQZ') assert.ok(named[letter], `${panel}: ${letter} shown`);
    else assertKeypad(named, panel);
    for (const k of m.keys) {
      assert.ok(k.width >= 44 && k.height >= 44, `${panel}: ${k.name} is ${k.width} x ${k.height}`);
      assert.ok(!overlaps(k, ringed(m.screen)) && inside(k, m.view), `${panel}: ${k.name} at ${JSON.stringify(k)}`);
    }
  }
  await key(page, 'End').tap();
  await key(page, 'Really end?').tap();
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  const m = await measure(page);
  assert.equal(await page.textContent('#end'), 'The program has ended by End. Tap Enter to play again.');
  assert.ok(inside(m.end, m.view) && m.end.top >= m.screen.bottom && m.end.top - m.screen.bottom <= 12, `the end at ${JSON.stringify(m.end)}`);
  for (const k of m.keys) assert.ok(!overlaps(m.end, k), `the end covers ${k.name}`);
  await tab.close();
});

// The font of the screen on a desktop of the tablet's size, less the keys'
// room, is what the tablet must give at least.
test('a tablet\'s screen is as large as a desktop\'s of the same size less the keys', async () => {
  const desk = await desktopBrowser.context.newPage();
  const tablet = await touchBrowser.context.newPage();
  for (const page of [desk, tablet]) {
    await page.setViewportSize(TABLET);
    await page.goto(pageUrl());
    await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  }
  const keys = await measure(tablet);
  // The desktop page with the keys' room taken from its width.
  await desk.setViewportSize({ width: Math.round(TABLET.width - keys.touch.width), height: TABLET.height });
  await desk.waitForTimeout(50);
  const desktop = await measure(desk);
  assert.deepEqual(desktop.keys, [], 'no keys without a touch screen');
  assert.ok(keys.font >= desktop.font * 0.97, `tablet ${keys.font} px, desktop less the keys ${desktop.font} px`);
  await Promise.all([desk.close(), tablet.close()]);
});

test('the device\'s keyboard types what it commits, whether as text, as key 229 or as named keys', async () => {
  const tab = await openTouch(PHONE_UPRIGHT);
  const { page } = tab;
  const field = page.getByRole('textbox', { name: "The device's keyboard" });
  await key(page, 'Keyboard').tap();
  assert.equal(await page.evaluate(() => document.activeElement.hasAttribute('data-own-keys')), true);
  assert.equal(await field.getAttribute('inputmode'), 'decimal');
  assert.equal(await key(page, 'Keyboard').getAttribute('aria-pressed'), 'true');
  const cdp = await page.context().newCDPSession(page);
  // An Android keyboard: keydown 229 "Unidentified", then the text.
  const android = async (text) => {
    const event = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, text, unmodifiedText: text };
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  };
  const beforeInput = (inputType) =>
    page.evaluate((type) => {
      const field = document.querySelector('[data-own-keys]');
      field.dispatchEvent(new InputEvent('beforeinput', { inputType: type, cancelable: true, bubbles: true }));
    }, inputType);
  // Church growth's script, each key by another of the keyboard's ways.
  await page.keyboard.insertText('8');
  await waitForText(page, '25 IS HARDEST', SHORT);
  await android('1');
  await page.keyboard.press('Enter');
  await waitForText(page, 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS', SHORT);
  await page.keyboard.insertText('81');
  await beforeInput('insertLineBreak');
  await waitForText(page, 'GUESS A HIGHER NUMBER', SHORT);
  // The panels give their room to the device's keyboard, the bar's keys
  // leave it open.
  assert.equal(await key(page, '7').count(), 0);
  await key(page, 'ABC').tap();
  assert.equal(await field.getAttribute('inputmode'), 'text');
  assert.equal(await page.evaluate(() => document.activeElement.hasAttribute('data-own-keys')), true);
  await key(page, '123').tap();
  await page.keyboard.insertText('859');
  await page.keyboard.press('Backspace');
  await beforeInput('deleteContentBackward');
  await android('4');
  await beforeInput('insertParagraph');
  const expected = expectedScreen(TOOL, scriptFile('church_growth'));
  await waitForText(page, 'DO YOU WANT TO PLAY AGAIN?', SHORT);
  assertSameScreen(await screenRows(page), expected, 'church growth by the keyboard');
  assert.equal(await field.inputValue(), '', 'the field is emptied after each commit');
  // A second tap closes it and brings the panels back.
  await key(page, 'Keyboard').tap();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'terminal');
  assert.equal(await key(page, 'Keyboard').getAttribute('aria-pressed'), 'false');
  assert.equal(await key(page, '7').count(), 1);
  await cdp.detach();
  await tab.close();
});

test('a physical keyboard goes on working between taps', async () => {
  const tab = await openTouch(PHONE_SIDEWAYS);
  const { page } = tab;
  await tap(page, '8');
  await waitForText(page, '25 IS HARDEST', SHORT);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await waitForText(page, 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS', SHORT);
  await tap(page, '8');
  await page.keyboard.type('1');
  await tap(page, 'Enter');
  await waitForText(page, 'GUESS A HIGHER NUMBER', SHORT);
  await tab.close();
});

// The end's line beside the screen or right below it, above the help.
async function assertEndByScreen(page, text, what) {
  assert.equal(await page.textContent('#end'), text, what);
  const m = await measure(page);
  const gap = (await bodyData(page)).touch === 'beside' ? m.end.left - m.screen.right : m.end.top - m.screen.bottom;
  assert.ok(gap >= 0 && gap <= 12, `${what}: ${gap} px from the screen`);
  assert.ok(m.end.top < m.screen.bottom && m.end.bottom > m.screen.top || m.end.left < m.screen.right && m.end.right > m.screen.left, `${what}: beside or below the screen`);
  if (m.help) assert.ok(m.end.bottom <= m.help.top, `${what}: above the help`);
  assert.ok(!overlaps(m.end, ringed(m.screen)) && m.end.bottom <= m.view.height && m.end.right <= m.view.width, `${what}: ${JSON.stringify(m.end)}`);
}

test('"End" asks again before it ends the program, and Enter starts it afresh; the end is said beside the screen', async () => {
  for (const viewport of [PHONE_UPRIGHT, PHONE_SIDEWAYS]) {
    const what = `${viewport.width} x ${viewport.height}`;
    const tab = await openTouch(viewport);
    const { page } = tab;
    // Another key between the two taps takes the question back.
    await key(page, 'End').tap();
    await key(page, 'ABC').tap();
    assert.equal(await key(page, 'Really end?').count(), 0);
    await key(page, 'End').tap();
    assert.equal((await bodyData(page)).state, 'running');
    await key(page, 'Really end?').tap();
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.equal((await bodyData(page)).exitStatus, '130');
    await assertEndByScreen(page, 'The program has ended by End. Tap Enter to play again.', `${what} End`);
    assert.equal(await key(page, 'End').count(), 1);
    await tap(page, 'Enter');
    await waitForText(page, 'INPUT GAME CHOICE NUMBER', SHORT);
    assert.equal((await bodyData(page)).state, 'running');
    // The program's own end, and a keyboard's Ctrl+C after End.
    await tap(page, '0');
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.equal((await bodyData(page)).exitStatus, '0');
    await assertEndByScreen(page, 'The program has ended. Tap Enter to play again.', `${what} 0`);
    await tap(page, 'Enter');
    await waitForText(page, 'INPUT GAME CHOICE NUMBER', SHORT);
    await page.keyboard.press('Control+C');
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.equal((await bodyData(page)).exitStatus, '130');
    await assertEndByScreen(page, 'The program has ended by Ctrl+C. Tap Enter to play again.', `${what} Ctrl+C`);
    await key(page, 'Hide keys').tap();
    await assertEndByScreen(page, 'The program has ended by Ctrl+C. Tap Enter to play again.', `${what} the keys hidden`);
    await tab.close();
  }
});

test('the keys can be hidden, giving the screen their room, and shown again', async () => {
  const tab = await openTouch(TABLET);
  const { page } = tab;
  const shown = await measure(page);
  await key(page, 'Hide keys').tap();
  const hidden = await measure(page);
  assert.deepEqual(hidden.keys.map((k) => k.name), ['Show keys']);
  assert.ok(!overlaps(hidden.keys[0], ringed(hidden.screen)));
  assert.ok(hidden.font > shown.font, `${hidden.font} px hidden, ${shown.font} px shown`);
  await key(page, 'Show keys').tap();
  assert.deepEqual(await measure(page), shown);
  // From the keyboard (or a screen reader) the focus goes to the other
  // switch, so it is not lost.
  await key(page, 'Hide keys').focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Show keys');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Hide keys');
  await tab.close();
});

test('a key shows that it is pressed while the finger is on it', async () => {
  const tab = await openTouch(PHONE_UPRIGHT);
  const { page } = tab;
  const seven = key(page, '7');
  const background = () => seven.evaluate((b) => getComputedStyle(b).backgroundColor);
  const still = await background();
  const box = await seven.boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  assert.notEqual(await background(), still);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await seven.evaluate((b, color) => new Promise((resolve) => {
    const check = () => (getComputedStyle(b).backgroundColor === color ? resolve() : setTimeout(check, 20));
    check();
  }), still);
  await cdp.detach();
  await tab.close();
});

test('the keys show from the first touch on a device with a mouse, and not for the mouse', async () => {
  const page = await desktopBrowser.context.newPage();
  await page.goto(pageUrl());
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  const touched = (pointerType) =>
    page.evaluate((type) => {
      document.getElementById('screen').dispatchEvent(new PointerEvent('pointerdown', { pointerType: type, bubbles: true }));
      return document.body.dataset.touch;
    }, pointerType);
  assert.equal(await touched('mouse'), undefined);
  assert.equal(await key(page, '7').count(), 0);
  assert.equal(await touched('touch'), 'beside');
  assert.equal(await key(page, '7').count(), 1);
  await page.close();
});

// axe-core, the page's own copy from node_modules, run in the page.
async function axe(page) {
  if (!(await page.evaluate(() => 'axe' in window))) {
    await page.addScriptTag({ path: path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js') });
  }
  const results = await page.evaluate(() => window.axe.run(document));
  const serious = (found) => found.filter((r) => r.impact === 'serious' || r.impact === 'critical');
  return {
    violations: results.violations.map((r) => `${r.id}: ${r.nodes.map((n) => n.target).join(' ')}`),
    incomplete: serious(results.incomplete).map((r) => `${r.id}: ${r.nodes.map((n) => n.target).join(' ')}`),
  };
}

test('axe-core finds nothing wrong with the keys, either panel, the question of "End" standing', async () => {
  assert.ok(fs.existsSync(path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js')), 'npm ci installs axe-core');
  const tab = await openTouch(PHONE_UPRIGHT);
  const { page } = tab;
  for (const step of ['123', 'ABC', 'End']) {
    await key(page, step).tap();
    assert.deepEqual(await axe(page), { violations: [], incomplete: [] }, step);
  }
  await tab.close();
});
