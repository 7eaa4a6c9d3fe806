// The browser edition in Chromium: real key events typed into the page
// opened from disk, the screen read from #screen and checked against what
// play_script gives for the same keys on the scripted platform.
// Run by run.sh: KAL_PLAY_SCRIPT names the tool, KAL_WEB_PAGE the page.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { test, before, after } = require('node:test');
const { launch, pageUrl, PAGE } = require('./browser');
const { readScript, expectedScreen, screenRows, waitForText, play, press, WHOLE_GAMES } = require('./script');
const pages = require('./pages');
const { closePage, assertSameScreen, bodyState } = pages;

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

const openPage = (options) => pages.openPage(browser.context, options);
const playAndCompare = (name, options) => pages.playAndCompare(browser.context, TOOL, name, options);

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

// Manna at speed 200, a tick each 200 ms, its basket steered by taps far
// faster than that: the keyboard queue keeps only 15 of them, so at the
// play-again question, a pass each 400 ms, an "N" is taken within 15
// passes of the question, where a deeper queue kept it minutes.
test('taps faster than Manna\'s tick leave the play-again question answering "n" promptly', async () => {
  const page = await openPage();
  await page.keyboard.press('2');
  await waitForText(page, 'INPUT GAME SPEED');
  for (const key of ['2', '0', '0', 'Enter']) await page.keyboard.press(key);
  await waitForText(page, '  U  ');
  // Towards the falling piece, some twenty taps a second.
  for (;;) {
    const rows = (await page.textContent('#screen')).split('\n');
    if (rows.some((row) => row.includes('GAME OVER'))) break;
    const basket = rows[21].indexOf('U');
    const falling = rows.slice(1, 21).find((row) => row.slice(0, 73).includes('o'));
    const piece = falling ? falling.indexOf('o') : basket;
    await page.keyboard.press(piece < basket ? ',' : piece > basket ? '.' : 'x');
    await page.waitForTimeout(40);
  }
  await waitForText(page, 'DO YOU WANT TO PLAY AGAIN?');
  const asked = Date.now();
  // "n" at each blink of the question: one that finds the queue full is lost.
  while (!(await page.textContent('#screen')).includes('INPUT GAME CHOICE NUMBER')) {
    await page.keyboard.press('n');
    await page.waitForTimeout(400);
    assert.ok(Date.now() - asked < 15 * 400 + 4000, 'the question still asks');
  }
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
  // 299 "n" and a "y", the queue of 15 keys keeps only "n"s, and the drop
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

// Waits until the program has rewritten `row` `count` times.
const rowChanges = (page, row, count) =>
  page.evaluate(
    ({ row, count }) =>
      new Promise((resolve) => {
        // Each row is a text node, with the line ends between them.
        const node = document.getElementById('screen').childNodes[2 * (row - 1)];
        let seen = 0;
        const observer = new MutationObserver((records) => {
          seen += records.filter((record) => record.target === node).length;
          if (seen >= count) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(document.getElementById('screen'), { subtree: true, characterData: true });
      }),
    { row, count },
  );

const waitEnded = (page, options) => page.waitForFunction(() => document.body.dataset.state === 'ended', null, options);

test('the cursor stands on its cell as the text lays it out, in the visible column past the last, half a cell inside the border', async () => {
  // The last digit leaves the program's cursor waiting past column 80 to
  // wrap; the page shows it in column 80, as the terminal does.
  const page = await playAndCompare('line_editor_wrap');
  for (const [width, height] of [[1280, 720], [1111, 677], [800, 600]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(50);
    const misses = await page.evaluate(() => {
      const rows = Array.from(document.getElementById('screen').childNodes).filter((_, i) => i % 2 === 0);
      const cursor = document.getElementById('cursor');
      const data = { ...document.getElementById('screen').dataset };
      const cellBox = (row, column) => {
        const range = document.createRange();
        range.setStart(rows[row - 1], column - 1);
        range.setEnd(rows[row - 1], column);
        return range.getBoundingClientRect();
      };
      const out = [];
      for (const row of [1, 12, 25]) {
        for (const column of [1, 80]) {
          kalPage.showCursor(row, column);
          const cell = cellBox(row, column);
          const box = cursor.getBoundingClientRect();
          const off = { left: box.left - cell.left, right: box.right - cell.right, middle: (box.top + box.bottom - cell.top - cell.bottom) / 2 };
          if (Math.abs(off.left) > 0.5 || Math.abs(off.right) > 0.5 || Math.abs(off.middle) > 1) out.push({ row, column, ...off });
        }
      }
      kalPage.showCursor(Number(data.cursorRow), Number(data.cursorColumn));
      // Half a cell of the screen's black between the border and the text.
      const frame = document.getElementById('terminal').getBoundingClientRect();
      const first = cellBox(1, 1), pitch = cellBox(2, 1).top - first.top;
      const padding = { left: first.left - frame.left, top: first.top - (pitch - first.height) / 2 - frame.top };
      if (Math.abs(padding.left - first.width / 2) > 0.5 || Math.abs(padding.top - pitch / 2) > 1) out.push({ padding, cell: first.width, pitch });
      return out;
    });
    assert.deepEqual(misses, [], `${width} x ${height}`);
  }
  await closePage(page);
});

test('a selection the program does not overwrite stays and Ctrl+C copies it; one it overwrites is gone, and Ctrl+C ends', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.copied = [];
    document.addEventListener('copy', () => window.copied.push(String(window.getSelection())));
    // From the menu's "5" on row 17 into row 19, short of its blinking prompt.
    const rows = document.getElementById('screen').childNodes;
    const range = document.createRange();
    range.setStart(rows[2 * 16], 8);
    range.setEnd(rows[2 * 18], 10);
    window.getSelection().removeAllRanges();
    window.getSelection().addRange(range);
  });
  const chosen = await page.evaluate(() => String(window.getSelection()));
  assert.match(chosen, /^5  THE EXODUS GAME .*\n {80}\n {10}$/);
  // The prompt on row 19 blinks on and off twice.
  await rowChanges(page, 19, 4);
  assert.equal(await page.evaluate(() => String(window.getSelection())), chosen);
  await page.keyboard.press('Control+C');
  assert.deepEqual(await page.evaluate(() => window.copied), [chosen]);
  assert.equal((await bodyState(page)).state, 'running');

  // "INPUT" selected while the prompt shows: its blank takes the selection.
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const row = document.getElementById('screen').childNodes[2 * 18];
        const select = () => {
          if (!row.nodeValue.includes('INPUT GAME CHOICE NUMBER')) return false;
          const range = document.createRange();
          range.setStart(row, 24);
          range.setEnd(row, 29);
          window.getSelection().removeAllRanges();
          window.getSelection().addRange(range);
          return true;
        };
        if (select()) return resolve();
        const observer = new MutationObserver(() => {
          if (select()) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(document.getElementById('screen'), { subtree: true, characterData: true });
      }),
  );
  await page.waitForFunction(() => String(window.getSelection()) === '');
  await page.keyboard.press('Control+C');
  await waitEnded(page);
  assert.equal((await bodyState(page)).status, '130');
  await closePage(page);
});

test('on a Cyrillic layout the Y key answers the play-again question', async () => {
  const page = await playAndCompare('church_growth');
  const cdp = await page.context().newCDPSession(page);
  const key = { key: 'н', code: 'KeyY', text: 'н', windowsVirtualKeyCode: 89 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await cdp.detach();
  // The replay's screen, as "y" gives it on the scripted platform.
  const replay = expectedScreen(TOOL, script('church_growth_replay'));
  assertSameScreen(await play(page, [{ kind: 'show', text: 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS' }], replay), replay);
  await closePage(page);
});

test('keys typed before the first screen wait in the queue like any other', async () => {
  // "3" is typed as the program's code is made ready, before it runs.
  const page = await openPage({ wait: false, init: pages.typeBeforeFirstScreen, arg: [{ key: '3', code: 'Digit3' }] });
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  assert.equal(await page.evaluate(() => window.typedEarly), true);
  await closePage(page);
});

test('a new start finds nothing of the last run: no waiting key, no break, no screen or cursor, the cursor shown', async () => {
  const title = expectedScreen(TOOL, script('title'));
  const page = await openPage();
  // "5" still waits behind "0" when the program ends.
  await page.keyboard.press('0');
  await page.keyboard.press('5');
  await waitEnded(page);
  await page.keyboard.press('Enter');
  assertSameScreen(await play(page, readScript(script('title')), title), title);
  // Two passes of the menu later no game has started.
  await rowChanges(page, 19, 4);
  assert.match(await page.textContent('#screen'), /KALVENTORIUMSPLENDAX/);

  // Ctrl+C's break ends its own run only.
  await page.keyboard.press('Control+C');
  await waitEnded(page);
  await page.keyboard.press('Enter');
  await rowChanges(page, 19, 4);
  assert.equal((await bodyState(page)).state, 'running');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('cursor')).display), 'block');
  await page.keyboard.press('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  await closePage(page);
});

test('Ctrl+C cuts a pause short', async () => {
  const page = await openPage();
  await page.keyboard.press('8');
  await waitForText(page, '25 IS HARDEST');
  for (const key of ['1', 'Enter']) await page.keyboard.press(key);
  await waitForText(page, 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS');
  for (const key of ['8', '1', 'Enter']) await page.keyboard.press(key);
  // The church grows after a pause of 2500 ms; the break comes at once.
  await waitForText(page, 'TOO FEW');
  await page.keyboard.press('Control+C');
  await waitEnded(page, { timeout: 1000 });
  await closePage(page);
});

test('Ctrl with Home, End and the side arrows reaches the program as the terminal edition decodes it', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.keysGiven = [];
    const give = Module._kal_web_key;
    Module._kal_web_key = (code) => {
      window.keysGiven.push(code);
      return give(code);
    };
  });
  const keys = pages.terminalCtrlKeys().filter(({ key }) => ['Home', 'End', 'ArrowLeft', 'ArrowRight'].includes(key));
  assert.equal(keys.length, 4);
  for (const { key } of keys) await page.keyboard.press('Control+' + key);
  assert.deepEqual(await page.evaluate(() => window.keysGiven), keys.map(({ code }) => code));
  await closePage(page);
});

// Mansions refuses an unknown direction with the bell, once a key.
async function ringable(page) {
  await page.keyboard.press('7');
  await waitForText(page, "PRESS 'Y' WHEN READY TO PLAY.");
  await page.keyboard.press('y');
  await waitForText(page, 'WHICH DIRECTION');
}

test('the bell\'s tone is shorter than the pause after it; the sound is suspended after it and resumed by the next', async () => {
  const page = await openPage({
    spyOnAudio: true,
    init: () => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          window.sound = this;
        }
      };
    },
  });
  await ringable(page);
  for (const rings of [1, 2]) {
    await page.keyboard.press('x');
    await page.waitForFunction((n) => window.tonesStarted === n && window.sound.state === 'running', rings);
    await page.waitForFunction(() => window.sound.state === 'suspended');
  }
  // The console waits 100 ms after a bell.
  for (const { start, stop } of await page.evaluate(() => window.tones)) assert.ok(stop - start < 0.1, `${start} to ${stop}`);
  await closePage(page);
});

// A context whose resume never settles has no sound device to run on: it
// is closed once the tones are over, and the next key or bell makes a new
// one.
test('a resume of the sound that never settles or is refused is asked once at a time and raises nothing', async () => {
  const cases = [
    ['never settles', () => new Promise(() => {})],
    ['is refused', () => Promise.reject(new DOMException('no sound here', 'NotAllowedError'))],
  ];
  for (const [what, answer] of cases) {
    const page = await openPage({
      spyOnAudio: true,
      init: (answer) => {
        window.resumes = 0;
        window.contexts = [];
        window.AudioContext.prototype.resume = function () {
          window.resumes += 1;
          if (!window.contexts.includes(this)) window.contexts.push(this);
          this.resumes = (this.resumes || 0) + 1;
          return eval(answer)();
        };
      },
      arg: `(${answer})`,
    });
    await ringable(page);
    // A bell, a moment for the sound to be suspended, then three bells close together.
    await page.keyboard.press('x');
    await page.waitForFunction(() => window.tonesStarted === 1);
    await page.waitForTimeout(800);
    for (const rings of [2, 3, 4]) {
      await page.keyboard.press('x');
      await page.waitForFunction((n) => window.tonesStarted === n, rings);
    }
    const resumes = await page.evaluate(() => window.resumes);
    if (what === 'never settles') {
      const contexts = await page.evaluate(() => window.contexts.map((c) => ({ resumes: c.resumes, state: c.state })));
      assert.ok(contexts.length >= 2, JSON.stringify(contexts));
      for (const [i, { resumes: asked, state }] of contexts.entries()) {
        assert.equal(asked, 1, JSON.stringify(contexts));
        if (i < contexts.length - 1) assert.equal(state, 'closed', JSON.stringify(contexts));
      }
      await page.waitForFunction(() => window.contexts[window.contexts.length - 1].state === 'closed');
    } else assert.ok(resumes >= 1 && resumes <= 4, `${what}: ${resumes}`);
    await closePage(page);
  }
});

// Without a sound device a context never leaves "suspended", and Firefox
// runs its audio graph for it all the same: one made at a key that rings
// no bell is closed too, and the next key makes a new one.
test('a sound context made at a key that never gets to run is closed soon after, and the next key makes a new one', async () => {
  const page = await openPage({
    init: () => {
      window.contexts = [];
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          window.contexts.push(this);
          let closed = false;
          const close = this.close.bind(this);
          Object.defineProperty(this, 'state', { get: () => (closed ? 'closed' : 'suspended') });
          this.close = () => {
            closed = true;
            return close();
          };
        }
      };
    },
  });
  await page.keyboard.press('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  await page.waitForFunction(() => window.contexts.length === 1 && window.contexts[0].state === 'closed', null, { timeout: 3000 });
  await page.keyboard.press('n');
  await page.waitForFunction(() => window.contexts.length === 2 && window.contexts[1].state === 'closed', null, { timeout: 3000 });
  await closePage(page);
});

test('the cursor blinks by steps of a class, twice a cycle, and stands steady for less motion', async () => {
  const page = await openPage();
  const watch = () =>
    page.evaluate(
      () =>
        new Promise((resolve) => {
          const cursor = document.getElementById('cursor');
          let steps = 0;
          const observer = new MutationObserver(() => ++steps);
          observer.observe(cursor, { attributes: true, attributeFilter: ['class'] });
          setTimeout(() => {
            observer.disconnect();
            resolve({ steps, animations: document.getAnimations().length, shown: getComputedStyle(cursor).visibility });
          }, 1200);
        }),
    );
  const blinking = await watch();
  assert.ok(blinking.steps >= 1 && blinking.steps <= 3 && blinking.animations === 0, JSON.stringify(blinking));
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.waitForTimeout(100);
  assert.deepEqual(await watch(), { steps: 0, animations: 0, shown: 'visible' });
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  await closePage(page);
});

// Quail's question takes every key but "y" in silence: nothing is shown,
// and still the key sets the cursor blinking again.
test('a cursor left alone stands shown after ten still seconds, and a key sets it blinking again', async () => {
  const page = await openPage();
  await page.keyboard.press('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  const stillSince = await page.evaluate(() => performance.now());
  const steps = () =>
    page.evaluate(
      (ms) =>
        new Promise((resolve) => {
          const cursor = document.getElementById('cursor');
          const at = [];
          const observer = new MutationObserver(() => at.push(performance.now()));
          observer.observe(cursor, { attributes: true, attributeFilter: ['class'] });
          setTimeout(() => {
            observer.disconnect();
            resolve({ at, off: cursor.classList.contains('off') });
          }, ms);
        }),
      12000,
    );
  const alone = await steps();
  const last = alone.at[alone.at.length - 1] - stillSince;
  assert.ok(alone.at.length >= 10 && last > 8500 && last < 10700 && !alone.off, JSON.stringify({ last, ...alone }));
  const [again] = await Promise.all([
    page.evaluate(
      () =>
        new Promise((resolve) => {
          const observer = new MutationObserver(() => resolve(true));
          observer.observe(document.getElementById('cursor'), { attributes: true, attributeFilter: ['class'] });
          setTimeout(() => resolve(false), 1500);
        }),
    ),
    page.keyboard.press('x'),
  ]);
  assert.ok(again, 'the cursor blinks again after a key');
  assert.match(await page.textContent('#screen'), /ARE YOU READY TO BEGIN GAME\?/);
  await closePage(page);
});

test('the Sound switch follows the other tabs of the page', async () => {
  const [first, second] = [await openPage(), await openPage()];
  await first.check('#mute');
  await second.waitForFunction(() => document.getElementById('mute').checked);
  await first.uncheck('#mute');
  await second.waitForFunction(() => !document.getElementById('mute').checked);
  await closePage(first);
  await closePage(second);
});

test('over http the page asks for nothing but itself', async () => {
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    if (request.url !== '/') {
      response.statusCode = 404;
      return response.end();
    }
    response.setHeader('Content-Type', 'text/html');
    return response.end(fs.readFileSync(PAGE));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const page = await browser.context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  // A browser asks for an icon after the page has loaded.
  await rowChanges(page, 19, 2);
  await page.close();
  server.close();
  assert.deepEqual(asked, ['/']);
});
