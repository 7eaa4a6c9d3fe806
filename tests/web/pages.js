// Pages of the built page in Chromium for the tests: opened at the title
// screen, closed with a check that the page raised no error of its own, and
// compared with what play_script gives for the same keys.
'use strict';
const assert = require('assert/strict');
const { pageUrl } = require('./browser');
const { readScript, expectedScreen, waitForText, play, scriptFile } = require('./script');
const { terminalCtrlKeys } = require('./unit/terminal_keys');

// A fresh page with the program at its title screen; `spyOnAudio` counts
// the tones the bell starts (window.tonesStarted) and keeps each tone's
// start and stop times (window.tones); `init` runs before the page's own
// scripts. The page's own errors fail the test at closePage.
async function openPage(context, { spyOnAudio = false, init, arg, wait = true } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  if (spyOnAudio) {
    await page.addInitScript(() => {
      window.tonesStarted = 0;
      window.tones = [];
      const { start, stop } = OscillatorNode.prototype;
      OscillatorNode.prototype.start = function (at) {
        window.tonesStarted += 1;
        window.tones.push({ start: at });
        return start.apply(this, arguments);
      };
      OscillatorNode.prototype.stop = function (at) {
        window.tones[window.tones.length - 1].stop = at;
        return stop.apply(this, arguments);
      };
    });
  }
  if (init) await page.addInitScript(init, arg);
  await page.goto(pageUrl());
  if (wait) await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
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

// Plays a script in `page` (a new one if none) and compares its last screen
// with the tool's; returns the page.
async function playAndCompare(context, tool, name, { page, ...open } = {}) {
  const expected = expectedScreen(tool, scriptFile(name));
  const tab = page || (await openPage(context, open));
  assertSameScreen(await play(tab, readScript(scriptFile(name)), expected), expected);
  return tab;
}

// An init script that types `keys` (keydown events' fields) into the
// screen as the program's code is made ready, before it runs; it notes in
// window.typedEarly whether the screen was still blank then.
function typeBeforeFirstScreen(keys) {
  const typeEarly = () => {
    if (window.typedEarly !== undefined) return;
    window.typedEarly = document.getElementById('screen').textContent.trim() === '';
    const terminal = document.getElementById('terminal');
    for (const key of keys) terminal.dispatchEvent(new KeyboardEvent('keydown', { ...key, bubbles: true }));
  };
  const { instantiate, Instance } = WebAssembly;
  WebAssembly.instantiate = function () {
    typeEarly();
    return instantiate.apply(this, arguments);
  };
  WebAssembly.Instance = class extends Instance {
    constructor(module, imports) {
      typeEarly();
      super(module, imports);
    }
  };
}

const bodyState = (page) =>
  page.evaluate(() => ({ state: document.body.dataset.state, status: document.body.dataset.exitStatus }));

module.exports = { openPage, closePage, assertSameScreen, playAndCompare, bodyState, typeBeforeFirstScreen, terminalCtrlKeys };
