// Key scripts (scripts/*.script) played in the page, and the screen that
// play_script, the same script on the scripted platform, leads to.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');

// The steps of a script: when TEXT, type KEYS, show TEXT.
function readScript(file) {
  const steps = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const space = line.indexOf(' ');
    steps.push({ kind: line.slice(0, space), text: line.slice(space + 1) });
  }
  return steps;
}

// KEYS as Playwright names them: characters as themselves, {Name} a named key.
function keyNames(text) {
  const names = [];
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '{') {
      const close = text.indexOf('}', i);
      names.push(text.slice(i + 1, close));
      i = close;
    } else {
      names.push(text[i]);
    }
  }
  return names;
}

// What play_script prints: the rows, the cursor and, if it ended, the status.
function expectedScreen(tool, file) {
  const lines = execFileSync(tool, [file], { encoding: 'utf8' }).split('\n');
  const [, row, column] = lines[25].split(' ');
  return { rows: lines.slice(0, 25), cursor: [Number(row), Number(column)] };
}

async function screenRows(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    return {
      rows: screen.textContent.split('\n'),
      cursor: [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)],
    };
  });
}

// The longest a script waits for a text: a whole game of Mansions, twelve
// searches walked step by step, takes about two minutes.
async function waitForText(page, text, timeout = 240000) {
  await page.waitForFunction((t) => document.getElementById('screen').textContent.includes(t), text, {
    timeout,
    polling: 20,
  });
}

// A keypad key with Num Lock on, as the keyboard sends it: Playwright's own
// keypad keys are those of Num Lock off.
async function pressKeypadDigit(page, digit) {
  const client = await page.context().newCDPSession(page);
  const event = { key: digit, code: 'Numpad' + digit, text: digit, windowsVirtualKeyCode: 96 + Number(digit), location: 3 };
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await client.detach();
}

async function press(page, name) {
  const keypad = /^Numpad([0-9])$/.exec(name);
  if (keypad) return pressKeypadDigit(page, keypad[1]);
  return page.keyboard.press(name);
}

// Plays the script in the page up to its show step; returns the screen then
// (once it equals `expected`, or as it stands after `settle` ms).
async function play(page, steps, expected, settle = 3000) {
  for (const step of steps) {
    if (step.kind === 'when') await waitForText(page, step.text);
    if (step.kind === 'type') for (const name of keyNames(step.text)) await press(page, name);
    if (step.kind === 'show') {
      await waitForText(page, step.text);
      const want = { text: expected.rows.join('\n'), row: String(expected.cursor[0]), column: String(expected.cursor[1]) };
      await page
        .waitForFunction(
          (w) => {
            const screen = document.getElementById('screen');
            return screen.textContent === w.text && screen.dataset.cursorRow === w.row && screen.dataset.cursorColumn === w.column;
          },
          want,
          { timeout: settle, polling: 20 },
        )
        .catch(() => {});
      return screenRows(page);
    }
  }
  return screenRows(page);
}

module.exports = { readScript, keyNames, expectedScreen, screenRows, waitForText, play, press };
