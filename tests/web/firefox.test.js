// The browser edition in Firefox ESR, driven over WebDriver BiDi: the key
// scripts the Chromium tests play, each in a page of its own, their last
// screens compared row for row with play_script's for the same keys.
// Run by run.sh: KAL_PLAY_SCRIPT names the tool, KAL_WEB_PAGE the page.
'use strict';
const assert = require('assert/strict');
const { test, before, after } = require('node:test');
const { launchEngine, pageUrl } = require('./browser');
const { readScript, expectedScreen, waitForText, play, scriptFile, scriptNames, WHOLE_GAMES } = require('./script');

const TOOL = process.env.KAL_PLAY_SCRIPT;

let firefox;
before(async () => {
  assert.ok(TOOL, 'KAL_PLAY_SCRIPT must name the play_script tool');
  firefox = await launchEngine('firefox');
});
after(async () => {
  if (firefox) await firefox.close();
});

// Plays a script to its last screen, in `page` or in a new page at the
// title, and compares that screen with the tool's.
async function playAndCompare(name, page) {
  const tab = page || (await firefox.open(pageUrl()));
  const expected = expectedScreen(TOOL, scriptFile(name));
  const actual = await play(tab, readScript(scriptFile(name)), expected);
  for (let r = 0; r < 25; ++r) assert.equal(actual.rows[r], expected.rows[r], `${name}: row ${r + 1}`);
  assert.equal(actual.rows.length, 25, name);
  assert.deepEqual(actual.cursor, expected.cursor, `${name}: cursor row and column`);
  return tab;
}

// All at once, in pages of their own; the page's own errors fail the test.
async function playAll(names) {
  await Promise.all(
    names.map(async (name) => {
      const tab = await playAndCompare(name);
      assert.deepEqual(tab.errors, [], name);
      await tab.close();
    }),
  );
}

test('a whole game of each of the nine kinds ends on the scripted platform\'s screen in Firefox', () =>
  playAll(WHOLE_GAMES));

test('the title, the line editor\'s keys, the keypad\'s digits and the play-again question, in Firefox', () =>
  playAll(scriptNames().filter((name) => !WHOLE_GAMES.includes(name))));

test('after "0" ends the program, Enter starts it afresh in Firefox: Daniel plays as from program start', async () => {
  const tab = await playAndCompare('exodus');
  await tab.press('n');
  await waitForText(tab, 'INPUT GAME CHOICE NUMBER');
  await tab.press('0');
  await tab.waitFor(() => document.body.dataset.state === 'ended', null, { timeout: 10000, polling: 20 });
  await tab.press('Enter');
  await playAndCompare('daniel', tab);
  assert.deepEqual(tab.errors, []);
  await tab.close();
});
