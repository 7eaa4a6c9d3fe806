// The page for a player with a screen reader, beyond what axe-core sees:
// an answer said each time it is given.
'use strict';
const assert = require('assert/strict');
const { test, before, after } = require('node:test');
const { launchEngine, pageUrl } = require('./browser');
const { waitForText } = require('./script');

let engines;
before(async () => {
  engines = { chromium: await launchEngine('chromium'), firefox: await launchEngine('firefox') };
});
after(async () => {
  for (const engine of Object.values(engines || {})) await engine.close();
});

// Every text the live region says, in order, from the page's start.
const record = () => {
  window.spokenTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('spoken');
    new MutationObserver(() => window.spokenTexts.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
};

async function open(engine, { init = record, wait = true } = {}) {
  const tab = await engines[engine].open(pageUrl(), { init });
  if (wait) await waitForText(tab, 'INPUT GAME CHOICE NUMBER', 10000);
  return tab;
}

async function close(tab) {
  assert.deepEqual(tab.errors, []);
  await tab.close();
}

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
