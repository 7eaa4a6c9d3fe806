// The browser edition in Chromium: real key events typed into the page
// opened from disk, the screen read from #screen and checked against what
// play_script gives for the same keys on the scripted platform.
// Run by run.sh: KAL_PLAY_SCRIPT names the tool, KAL_WEB_PAGE the page.
'use strict';
const assert = require('assert/strict');
const path = require('path');
const { test, before, after } = require('node:test');
const { launch, pageUrl } = require('./browser');
const { readScript, expectedScreen, screenRows, waitForText, play, press, WHOLE_GAMES } = require('./script');

const TOOL = process.env.KAL_PLAY_SCRIPT;
const SCRIPTS = path.join(__dirname, 'scripts');
const script = (name) => path.join(SCRIPTS, name + '.script');

let browser;
before(async () => {
  assert.ok(TOOL, 'KAL_PLAY_SCRIPT must name the play_script tool');
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

// A fresh page with the program at its title screen; `spyOnAudio` counts
// the tones the bell starts. The page's own errors fail the test.
async function openPage({ spyOnAudio = false } = {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  if (spyOnAudio) {
    await page.addInitScript(() => {
      window.tonesStarted = 0;
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...args) {
        window.tonesStarted += 1;
        return start.apply(this, args);
      };
    });
  }
  await page.goto(pageUrl());
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  return page;
}

async function closePage(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
}

function assertSameScreen(actual, expected) {
  for (let r = 0; r < 25; ++r) assert.equal(actual.rows[r], expected.rows[r], `row ${r + 1}`);
  assert.equal(actual.rows.length, 25);
  assert.deepEqual(actual.cursor, expected.cursor, 'cursor row and column');
}

// Plays a script in a new page and compares its last screen with the tool's.
async function playAndCompare(name, open = {}) {
  const expected = expectedScreen(TOOL, script(name));
  const page = await openPage(open);
  const actual = await play(page, readScript(script(name)), expected);
  assertSameScreen(actual, expected);
  return page;
}

const bodyState = (page) =>
  page.evaluate(() => ({ state: document.body.dataset.state, status: document.body.dataset.exitStatus }));

test('the title screen is the scripted platform\'s, drawn from disk without the network', async () => {
  const expected = expectedScreen(TOOL, script('title'));
  const page = await browser.context.newPage();
  const requests = [];
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pageUrl());
  const actual = await play(page, readScript(script('title')), expected);
  assertSameScreen(actual, expected);
  assert.deepEqual(await bodyState(page), { state: 'running', status: undefined });
  for (const url of requests) assert.match(url, /^(file|data):/);
  assert.equal(await page.title(), 'Kalventoriumsplendax');
  await closePage(page);
});

// Each kind of game played to its end, all nine at once in pages of their
// own; a game's keys come as the screen asks for them.
test('a whole game of each of the nine kinds ends on the scripted platform\'s screen', async () => {
  await Promise.all(
    WHOLE_GAMES.map(async (name) => {
      const page = await playAndCompare(name).catch((error) => {
        error.message = `${name}: ${error.message}`;
        throw error;
      });
      await closePage(page);
    }),
  );
});

test('the line editor takes its editing keys from the browser as from the terminal', async () => {
  await closePage(await playAndCompare('line_editor'));
});

test('keypad digits with Num Lock on steer as digits, with it off as cursor keys', async () => {
  // Moses' rod walked with the keypad's digits.
  await closePage(await playAndCompare('moses_rod_keypad'));
  // With Num Lock off the keypad's 4 is the left arrow in the line editor.
  const page = await openPage();
  await page.keyboard.press('2');
  await waitForText(page, 'INPUT GAME SPEED');
  for (const key of ['1', '2', 'Numpad4', 'Numpad4', '3']) await page.keyboard.press(key);
  await page.waitForFunction(() => document.getElementById('screen').textContent.includes('\n? 32 '));
  await closePage(page);
});

test('keys typed during a pause are kept in order', async () => {
  const page = await openPage();
  // Both keys arrive within the menu's first pass, while it pauses: "x"
  // costs a pass, "3" is read by the next one.
  await page.keyboard.press('x');
  await page.keyboard.press('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  await closePage(page);
});

test('the play-again question blinks on at other keys and replays with "y"', async () => {
  await closePage(await playAndCompare('church_growth_replay'));
});

test('"n" typed while the game still rings and pauses returns to the menu', async () => {
  const page = await openPage();
  for (const key of '41') await page.keyboard.press(key);
  await page.keyboard.press('Enter');
  await waitForText(page, 'WHICH DIRECTION?');
  for (const key of '336666666') await page.keyboard.press(key);
  await waitForText(page, 'YOU FOUND THE ROCK WITH WATER IN 9 MOVES');
  await page.keyboard.press('n');
  await waitForText(page, 'INPUT GAME CHOICE NUMBER');
  assert.doesNotMatch(await page.textContent('#screen'), /PLAY AGAIN/);
  await closePage(page);
});

test('"0" and Ctrl+C end with the last screen kept, and Enter starts afresh', async () => {
  const page = await openPage();
  const menu = await screenRows(page);
  await page.keyboard.press('0');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.deepEqual(await bodyState(page), { state: 'ended', status: '0' });
  assert.equal(await page.textContent('#end'), 'The program has ended. Press Enter to play again.');
  const last = await screenRows(page);
  assert.deepEqual(last.rows.slice(0, 17), menu.rows.slice(0, 17));
  // Keys other than Enter do nothing once it has ended.
  await page.keyboard.press('1');
  assert.equal((await bodyState(page)).state, 'ended');

  await page.keyboard.press('Enter');
  await waitForText(page, 'INPUT GAME CHOICE NUMBER');
  assert.deepEqual(await bodyState(page), { state: 'running', status: undefined });
  assert.equal(await page.textContent('#end'), '');

  // Ctrl+C copies while text is selected, and ends the program otherwise.
  await page.evaluate(() => window.getSelection().selectAllChildren(document.getElementById('screen')));
  await page.keyboard.press('Control+C');
  assert.equal((await bodyState(page)).state, 'running');
  await page.evaluate(() => window.getSelection().removeAllRanges());
  await page.keyboard.press('Control+C');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.equal((await bodyState(page)).status, '130');
  assert.equal(await page.textContent('#end'), 'The program has ended by Ctrl+C. Press Enter to play again.');
  await closePage(page);
});

test('a new start is a fresh program: what Exodus leaves is gone for Daniel', async () => {
  // Exodus leaves its last battle roll where Daniel reads his seed bias;
  // after a new start Daniel plays as from program start.
  const page = await playAndCompare('exodus');
  await page.keyboard.press('n');
  await waitForText(page, 'INPUT GAME CHOICE NUMBER');
  await page.keyboard.press('0');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await page.keyboard.press('Enter');
  const expected = expectedScreen(TOOL, script('daniel'));
  assertSameScreen(await play(page, readScript(script('daniel')), expected), expected);
  await closePage(page);
});

test('the bell sounds through Web Audio from the first key, unless muted, and the switch is kept', async () => {
  const page = await openPage({ spyOnAudio: true });
  await page.keyboard.press('7');
  await waitForText(page, "PRESS 'Y' WHEN READY TO PLAY.");
  await page.keyboard.press('y');
  await waitForText(page, 'WHICH DIRECTION');
  await page.keyboard.press('x');  // no such direction: the bell
  await page.waitForFunction(() => window.tonesStarted === 1);

  // The switch hands the keyboard straight back to the screen.
  await page.check('#mute');
  await waitForText(page, 'WHICH DIRECTION');
  await page.keyboard.press('x');
  await waitForText(page, "YOU CAN'T GO THAT DIRECTION");
  assert.equal(await page.evaluate(() => window.tonesStarted), 1);
  await page.reload();
  await waitForText(page, 'INPUT GAME CHOICE NUMBER');
  assert.equal(await page.isChecked('#mute'), true);
  await page.uncheck('#mute');
  await closePage(page);
});

test('keys reach the program only while the screen has focus; a click gives it', async () => {
  const page = await openPage();
  await page.focus('#mute');
  await page.keyboard.press('8');
  await page.click('#screen');
  await page.keyboard.press('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  await closePage(page);
});

test('the browser keeps its action only for the keys the program leaves it', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.prevented = {};
    document.addEventListener('keydown', (e) => {
      window.prevented[(e.ctrlKey ? 'Control+' : '') + e.key] = e.defaultPrevented;
    });
  });
  const cases = [
    ['Tab', true], ['Backspace', true], ['F1', true], ['Control+ArrowLeft', true], ['ArrowUp', true],
    ['a', true], ['Escape', true], ['F5', false], ['F12', false], ['Control+r', false], ['Alt', false],
  ];
  for (const [key] of cases) if (key !== 'F5' && key !== 'Control+r') await press(page, key);
  // Reload keys are checked without letting them reload: their default is
  // observed, then prevented by the test itself.
  await page.evaluate(() =>
    document.addEventListener('keydown', (e) => {
      if (e.key === 'F5' || e.key === 'r') e.preventDefault();
    }),
  );
  await press(page, 'F5');
  await press(page, 'Control+r');
  const prevented = await page.evaluate(() => window.prevented);
  for (const [key, expected] of cases) assert.equal(prevented[key], expected, key);
  await closePage(page);
});

// Dispatches a paste of `text` on the screen, as the browser does for Ctrl+V.
async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.getElementById('terminal').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, text);
}

test('a paste types its characters as keys, as far as the key queue holds them', async () => {
  const page = await openPage({ spyOnAudio: true });
  await page.keyboard.press('2');
  await waitForText(page, 'INPUT GAME SPEED');
  await paste(page, '7x\r\n');
  // "7x" is no number: the editor says so and asks again.
  await waitForText(page, 'Redo from start');
  await closePage(page);

  // Quail waits for "y" and takes every other key in silence: of a paste of
  // 299 "n" and a "y", the queue of 256 keys keeps only "n"s, and the drop
  // rings the bell once.
  const quail = await openPage({ spyOnAudio: true });
  await quail.keyboard.press('3');
  await waitForText(quail, 'ARE YOU READY TO BEGIN GAME?');
  await paste(quail, 'n'.repeat(299) + 'y');
  assert.equal(await quail.evaluate(() => window.tonesStarted), 1);
  assert.match(await quail.textContent('#screen'), /ARE YOU READY TO BEGIN GAME\?/);
  await quail.keyboard.press('y');
  await waitForText(quail, 'HORIZONAL? (A-Z)');
  await closePage(quail);
});

test('a Show redraws only the rows that changed', async () => {
  const page = await openPage();
  // Over more than a pass of the menu only the prompt's row changes.
  const changed = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const rows = Array.from(document.getElementById('screen').childNodes).filter((_, i) => i % 2 === 0);
        const seen = new Set();
        const observer = new MutationObserver((records) => {
          for (const record of records) seen.add(rows.indexOf(record.target) + 1);
        });
        observer.observe(document.getElementById('screen'), { subtree: true, characterData: true, childList: true });
        setTimeout(() => {
          observer.disconnect();
          resolve([...seen]);
        }, 1300);
      }),
  );
  assert.deepEqual(changed, [19]);
  await closePage(page);
});

test('the screen keeps its 80:25 shape at any window size, without a scroll bar, the cursor on its cell', async () => {
  const page = await openPage();
  const shapes = [];
  for (const [width, height] of [[1280, 720], [1920, 1080], [1024, 768], [800, 600]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(50);
    const box = await page.evaluate(() => {
      const screen = document.getElementById('screen').getBoundingClientRect();
      const root = document.documentElement;
      const cursor = document.getElementById('cursor').getBoundingClientRect();
      const data = document.getElementById('screen').dataset;
      const cellWidth = screen.width / 80;
      const cellHeight = screen.height / 25;
      return {
        onCell:
          Math.abs(cursor.left - screen.left - (data.cursorColumn - 1) * cellWidth) < 1 &&
          Math.abs(cursor.top - screen.top - (data.cursorRow - 1) * cellHeight) < 1,
        ratio: screen.width / screen.height,
        fits: root.scrollWidth <= innerWidth && root.scrollHeight <= innerHeight,
        help: document.getElementById('help').getBoundingClientRect().bottom <= innerHeight,
      };
    });
    assert.ok(box.fits && box.help && box.onCell, `${width} x ${height}: ${JSON.stringify(box)}`);
    shapes.push(box.ratio);
  }
  for (const ratio of shapes) assert.ok(Math.abs(ratio - shapes[0]) / shapes[0] < 0.03, `${shapes}`);
  await closePage(page);
});
