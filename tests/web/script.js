// Key scripts (scripts/*.script) played in the page, and the screen that
// play_script, the same script on the scripted platform, leads to. Each
// function takes a page's driver (browser.js) in either engine, or a
// Playwright page.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { asDriver } = require('./browser');

const SCRIPTS = path.join(__dirname, 'scripts');
const scriptFile = (name) => path.join(SCRIPTS, name + '.script');
// A whole game of each of the nine kinds, from the menu to its last screen:
// played in every engine.
const WHOLE_GAMES = ['noahs_ark', 'manna', 'quail', 'moses_rod', 'exodus', 'daniel', 'mansions', 'church_growth', 'rapture'];
// Every key script, by name.
const scriptNames = () =>
  fs.readdirSync(SCRIPTS).filter((file) => file.endsWith('.script')).map((file) => file.slice(0, -'.script'.length)).sort();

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

// KEYS as the drivers name them: characters as themselves, {Name} a named
// key (with its modifiers, as {Control+ArrowLeft}).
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

async function screenRows(tab) {
  return asDriver(tab).evaluate(() => {
    const screen = document.getElementById('screen');
    return {
      rows: screen.textContent.split('\n'),
      cursor: [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)],
    };
  });
}

// The longest a script waits for a text: a whole game of Mansions, twelve
// searches walked step by step, takes about two minutes.
async function waitForText(tab, text, timeout = 240000) {
  await asDriver(tab).waitFor((t) => document.getElementById('screen').textContent.includes(t), text, {
    timeout,
    polling: 20,
  });
}

const press = (tab, name) => asDriver(tab).press(name);

// Plays the script in the page up to its show step; returns the screen then
// (once it equals `expected`, or as it stands after `settle` ms).
async function play(tab, steps, expected, settle = 3000) {
  const page = asDriver(tab);
  for (const step of steps) {
    if (step.kind === 'when') await waitForText(page, step.text);
    if (step.kind === 'type') for (const name of keyNames(step.text)) await page.press(name);
    if (step.kind === 'show') {
      await waitForText(page, step.text);
      const want = { text: expected.rows.join('\n'), row: String(expected.cursor[0]), column: String(expected.cursor[1]) };
      await page
        .waitFor(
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

module.exports = {
  readScript, keyNames, expectedScreen, screenRows, waitForText, play, press, scriptFile, scriptNames, WHOLE_GAMES,
};
