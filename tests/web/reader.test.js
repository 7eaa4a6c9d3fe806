// The page for a player with a screen reader, beyond what axe-core sees:
// the screen focused anew whenever the keys come back to it, so that a
// reader gives them to the game again; Ctrl+C from the Sound switch; an
// answer said each time it is given; a Ctrl+C typed before the first screen.
'use strict';
const assert = require('assert/strict');
const { test, before, after } = require('node:test');
const { launchEngine, pageUrl } = require('./browser');
const { waitForText } = require('./script');
const { typeBeforeFirstScreen } = require('./pages');

let engines;
before(async () => {
  engines = { chromium: await launchEngine('chromium'), firefox: await launchEngine('firefox') };
});
after(async () => {
  for (const engine of Object.values(engines || {})) await engine.close();
});

// Every focus and blur of the screen, and every text the live region says,
// in order, from the page's start.
const record = () => {
  window.screenFocus = [];
  window.addEventListener('focus', () => window.screenFocus.push('window'));
  for (const [type, name] of [['focusin', 'focus'], ['focusout', 'blur']]) {
    document.addEventListener(type, (event) => event.target.id === 'terminal' && window.screenFocus.push(name), true);
  }
  // An entry inside the screen taking the focus for a moment: what puts
  // Orca back in the mode in which keys go to the page.
  document.addEventListener('focusin', (event) => {
    const target = event.target;
    if (target.parentNode && target.parentNode.id === 'terminal' && target.getAttribute('role') === 'textbox') window.screenFocus.push('entry');
  }, true);
  window.spokenTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('spoken');
    new MutationObserver(() => window.spokenTexts.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
};

async function open(engine, { init = record, arg, wait = true } = {}) {
  const tab = await engines[engine].open(pageUrl(), { init, arg });
  if (wait) await waitForText(tab, 'INPUT GAME CHOICE NUMBER', 10000);
  return tab;
}

async function close(tab) {
  assert.deepEqual(tab.errors, []);
  await tab.close();
}

const ended = (tab) =>
  tab.waitFor(() => document.body.dataset.state === 'ended', null, { timeout: 10000, polling: 20 }).then(() =>
    tab.evaluate(() => document.body.dataset.exitStatus));

// The window left for another and come back to: in Firefox another page
// of the browser takes the focus and gives it back; headless Chromium
// keeps every page focused, and hears the window's blur and focus only as
// events dispatched.
async function leaveAndReturn(tab) {
  if (tab.engine === 'firefox') {
    const other = await engines.firefox.open('about:blank');
    await other.page.bringToFront();
    await tab.waitFor(() => !document.hasFocus(), null, { timeout: 5000, polling: 20 });
    await tab.page.bringToFront();
    await other.close();
  } else {
    await tab.evaluate(() => window.dispatchEvent(new Event('blur')));
    await tab.evaluate(() => window.dispatchEvent(new Event('focus')));
  }
}

// The screen ends focused by a new focus, after a blur since `since` and
// since the window's last focus: focusing what has the focus already, or
// the browser's giving it back, tells a screen reader nothing.
const focusedAfresh = (tab, since) =>
  tab.waitFor(
    (from) => {
      const log = window.screenFocus;
      const after = log.slice(Math.max(from, log.lastIndexOf('window') + 1));
      return document.activeElement.id === 'terminal' && after.includes('blur') && after[after.length - 1] === 'focus';
    },
    since, { timeout: 5000, polling: 20 });

for (const engine of ['chromium', 'firefox']) {
  test(`a window left and come back to focuses the screen afresh, and keys reach the game, in ${engine}`, async () => {
    const tab = await open(engine);
    assert.equal(await tab.evaluate(() => document.activeElement.id), 'terminal');
    const since = await tab.evaluate(() => window.screenFocus.length);
    await leaveAndReturn(tab);
    await focusedAfresh(tab, since);
    const log = await tab.evaluate(() => window.screenFocus);
    assert.ok(log.slice(log.lastIndexOf('window')).includes('entry'), log.join(' '));
    assert.equal(await tab.evaluate(() => document.querySelectorAll('#terminal [role=textbox]').length), 0);
    await tab.press('2');
    await waitForText(tab, 'INPUT GAME SPEED', 10000);
    await close(tab);
  });
}

test('the Sound switch and F6 hand the keys back by a new focus of the screen', async () => {
  const tab = await open('chromium');
  // F6 to the switch and back, from the switch's own change, and by a
  // change made while the screen kept the focus (a click that takes none).
  for (const handBack of [
    async () => { await tab.press('F6'); await tab.press('F6'); },
    async () => { await tab.press('F6'); await tab.press('Space'); },
    () => tab.evaluate(() => document.getElementById('mute').dispatchEvent(new Event('change'))),
  ]) {
    const since = await tab.evaluate(() => window.screenFocus.length);
    await handBack();
    await focusedAfresh(tab, since);
  }
  await close(tab);
});

test('Ctrl+C ends the program from the Sound switch too, where Space still switches the sound', async () => {
  const tab = await open('chromium');
  const muted = () => tab.evaluate(() => document.getElementById('mute').checked);
  const before = await muted();
  await tab.press('F6');
  await tab.press('Space');
  assert.equal(await muted(), !before);
  await tab.press('F6');
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'mute');
  await tab.press('Control+c');
  assert.equal(await ended(tab), '130');
  assert.equal(await muted(), !before);
  await close(tab);
});

// Church growth's guess of 1 is always too few: the same guess twice gets
// the same answer over the same rows, and it is said both times.
test('a screen reader hears an answer given twice both times, the menu\'s blinking prompt once', async () => {
  const tab = await open('chromium');
  const answer = 'THE CHURCH IS PRESENTLY ADDING NEW MEMBERS\nYOUR GUESS OF 1 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER';
  const heard = (text, times) =>
    tab.waitFor(([words, count]) => window.spokenTexts.filter((said) => said.includes(words)).length >= count,
      [text, times], { timeout: 20000, polling: 20 });
  // Over two passes of the menu its prompt blinks on twice.
  await tab.page.waitForTimeout(1000);
  await tab.press('8');
  await waitForText(tab, '25 IS HARDEST');
  for (const key of ['1', 'Enter']) await tab.press(key);
  // The guess typed once its question is heard, a key at a time, as a
  // player types it; the next question comes after the new members.
  for (const times of [1, 2]) {
    await heard('CHURCH NOW HAS ?', times);
    for (const key of ['1', 'Enter']) {
      await tab.press(key);
      await tab.page.waitForTimeout(300);
    }
    await heard(answer, times).catch(async (error) => {
      error.message += `: ${JSON.stringify(await tab.evaluate(() => window.spokenTexts))}`;
      throw error;
    });
  }
  const spoken = await tab.evaluate(() => window.spokenTexts);
  assert.equal(spoken.filter((text) => text === answer).length, 2, JSON.stringify(spoken));
  assert.equal(spoken.filter((text) => text.includes('INPUT GAME CHOICE NUMBER')).length, 1, JSON.stringify(spoken));
  await close(tab);
});

test('a Ctrl+C among the keys typed before the first screen drops those before it and ends the program', async () => {
  // "3" and Ctrl+C typed as the program's code is made ready, before it runs.
  const tab = await open('chromium', {
    wait: false,
    init: typeBeforeFirstScreen,
    arg: [{ key: '3', code: 'Digit3' }, { key: 'c', code: 'KeyC', ctrlKey: true }],
  });
  assert.equal(await ended(tab), '130');
  assert.equal(await tab.evaluate(() => window.typedEarly), true);
  const screen = await tab.evaluate(() => document.getElementById('screen').textContent);
  assert.match(screen, /3 {2}THE QUAIL GAME/);
  assert.doesNotMatch(screen, /ARE YOU READY/);
  await close(tab);
});
