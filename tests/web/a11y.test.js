// The page for a player with a screen reader, with the keyboard alone or
// zoomed in: axe-core's rules, the accessibility tree Chromium gives a
// screen reader, focus, and the screen's size under zoom.
'use strict';
const assert = require('assert/strict');
const path = require('path');
const { test, before, after } = require('node:test');
const { launch, ROOT } = require('./browser');
const { waitForText } = require('./script');
const { openPage, closePage, bodyState } = require('./pages');

const AXE = path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

// Every spoken text, in order, from the page's start.
const recordSpoken = () => {
  window.spokenTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.querySelector('[aria-live="polite"]:not([role])');
    new MutationObserver(() => window.spokenTexts.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
};
const open = () => openPage(browser.context, { init: recordSpoken });
const spokenTexts = (page) => page.evaluate(() => window.spokenTexts);

// The rule breaches axe-core finds, and the checks it could not finish
// whose impact is serious or worse.
async function axeFindings(page) {
  await page.addScriptTag({ path: AXE });
  const results = await page.evaluate(() => window.axe.run(document));
  const name = ({ id, impact, nodes }) => `${id} (${impact}): ${nodes.map((node) => node.target.join(' ')).join(', ')}`;
  return [
    ...results.violations.map(name),
    ...results.incomplete.filter(({ impact }) => impact === 'serious' || impact === 'critical').map(name),
  ];
}

async function startChurchGrowth(page) {
  await page.keyboard.press('8');
  await waitForText(page, '25 IS HARDEST');
  for (const key of ['1', 'Enter']) await page.keyboard.press(key);
  await waitForText(page, 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS');
}

test('axe-core finds nothing at the title, in a game and at the end', async () => {
  const page = await open();
  assert.deepEqual(await axeFindings(page), [], 'title');
  await startChurchGrowth(page);
  assert.deepEqual(await axeFindings(page), [], 'in a game');
  await page.keyboard.press('Control+C');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.deepEqual(await axeFindings(page), [], 'at the end');
  await closePage(page);
});

// The nodes of Chromium's accessibility tree, as a screen reader gets them.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => (node.properties || []).find((p) => p.name === name)?.value.value;
  const text = (node) =>
    node.role?.value === 'StaticText' ? node.name.value : (node.childIds || []).map((id) => text(byId.get(id))).join('');
  const within = (node, role) =>
    node.role?.value === role ? [node] : (node.childIds || []).flatMap((id) => within(byId.get(id), role));
  return { nodes, property, text, within };
}

test('a screen reader hears what changed, in words: a guess\'s answer, the blinking prompt once, not the typed digits', async () => {
  const page = await open();
  // Over three passes of the menu the prompt blinks on three times.
  await page.waitForFunction(() => window.spokenTexts.length > 0);
  await page.waitForTimeout(1900);
  await startChurchGrowth(page);
  // Keys typed one at a time once the question is heard, as a player types them.
  await page.waitForFunction(() => window.spokenTexts.some((text) => text.includes('CHURCH NOW HAS ?')));
  for (const key of ['8', '1', 'Enter']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(300);
  }
  await page.waitForFunction(() => document.querySelector('[aria-live="polite"]:not([role])').textContent.includes('TOO FEW'));

  const tree = await accessibilityTree(page);
  const live = tree.nodes.filter((node) => tree.property(node, 'live') === 'polite' && node.role?.value !== 'status');
  assert.equal(live.length, 1);
  assert.equal(
    tree.text(live[0]),
    'THE CHURCH IS PRESENTLY ADDING NEW MEMBERS\nYOUR GUESS OF 81 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER',
  );
  const spoken = await spokenTexts(page);
  assert.equal(spoken.filter((text) => text.includes('INPUT GAME CHOICE NUMBER')).length, 1, JSON.stringify(spoken));
  assert.ok(spoken.some((text) => text.includes('GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS ?')), JSON.stringify(spoken));
  assert.ok(!spoken.some((text) => /\? 8/.test(text)), JSON.stringify(spoken));
  // The frame's rows of asterisks are not read out, nor its sides.
  assert.ok(!spoken.some((text) => /^[ *]*$|^\*\* /m.test(text)), JSON.stringify(spoken));
  assert.match(spoken[0], /^KALVENTORIUMSPLENDAX\n/);
  await closePage(page);
});

test('Alt+R reads the whole screen again; the screen is a labelled application in the main landmark', async () => {
  const page = await open();
  await page.keyboard.press('Alt+r');
  const said = await page.evaluate(() => document.querySelector('[aria-live="polite"]:not([role])').textContent);
  assert.match(said, /^KALVENTORIUMSPLENDAX\n1 NOAH'S ARK 6 DANIEL AND THE LIONS\n/);
  assert.match(said, /\n5 THE EXODUS GAME 0 EXIT TO SYSTEM\n/);
  const tree = await accessibilityTree(page);
  const [main] = tree.nodes.filter((node) => node.role?.value === 'main');
  const [application] = tree.within(main, 'application');
  assert.equal(application.name.value, 'Game screen');
  assert.equal((await bodyState(page)).state, 'running');
  await closePage(page);
});

test('keys reach the program wherever focus is but in the switch; F6 goes to it and back; a lost window says so', async () => {
  const page = await open();
  const active = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  // A click on the help line leaves focus on the body: keys go on working.
  await page.click('#help');
  assert.equal(await active(), 'BODY');
  await page.keyboard.press('F6');
  assert.equal(await active(), 'terminal');
  await page.keyboard.press('F6');
  assert.equal(await active(), 'mute');
  await page.keyboard.press('3');  // the switch's, not the program's
  await page.keyboard.press('F6');
  assert.equal(await active(), 'terminal');
  // The ring around the focused screen stands out 3:1 from the page.
  const ring = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('terminal'));
    return { color: style.outlineColor, style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
  });
  const luminance = (rgb) => {
    const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const background of ['rgb(17, 17, 17)', 'rgb(0, 0, 0)']) {
    const contrast = (luminance(ring.color) + 0.05) / (luminance(background) + 0.05);
    assert.ok(ring.style !== 'none' && ring.width >= 2 && contrast >= 3, `${JSON.stringify(ring)} on ${background}: ${contrast}`);
  }

  const screen = await page.textContent('#screen');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await page.isVisible('text=Click or press a key to go on'), true);
  assert.equal((await page.textContent('#screen')).length, screen.length);
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  assert.equal(await page.isVisible('#away'), false);

  await page.click('#help');
  await page.keyboard.press('2');
  await waitForText(page, 'INPUT GAME SPEED');
  await closePage(page);
});

test('zoom enlarges the screen, and at 400 % all around it can be scrolled to', async () => {
  const page = await open();
  const cdp = await page.context().newCDPSession(page);
  // What page zoom does: more device pixels to a CSS pixel, fewer CSS
  // pixels in the window.
  const zoomTo = async (zoom) => {
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280 / zoom, height: 720 / zoom, deviceScaleFactor: zoom, mobile: false });
    await page.waitForFunction((z) => window.devicePixelRatio === z, zoom);
    await page.waitForTimeout(50);
    return page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('terminal')).fontSize) * window.devicePixelRatio);
  };
  const atFull = await zoomTo(1);
  const atDouble = await zoomTo(2);
  assert.ok(atDouble >= 1.8 * atFull, `${atDouble} device px at 200 %, ${atFull} at 100 %`);
  const atFourfold = await zoomTo(4);
  assert.ok(atFourfold >= 1.8 * atDouble, `${atFourfold} device px at 400 %`);
  for (const selector of ['h1', 'label', '#help', '#end', '#terminal']) {
    const box = await page.evaluate((s) => {
      const element = document.querySelector(s);
      element.scrollIntoView({ block: 'start', inline: 'start' });
      const { left, top, right, bottom } = element.getBoundingClientRect();
      return { left, top, right, bottom, width: innerWidth, height: innerHeight };
    }, selector);
    // Within reach: it starts inside the window once scrolled to.
    assert.ok(box.left > -1 && box.top > -1 && box.left < box.width && box.top < box.height, `${selector}: ${JSON.stringify(box)}`);
  }
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await cdp.detach();
  await closePage(page);
});
