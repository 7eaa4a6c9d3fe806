// Pictures of the browser edition for the README, taken from the real page
// in headless Chromium: Quail's field after a few guesses at 1280 x 720,
// and the same game on a phone held sideways, played by its on-screen keys
// (in full screen where the page has a "Full screen" key).
// Usage: node tools/web_screenshot.js [PAGE] (default build-web/, from
// `make web`); writes doc/screenshots/web.png and doc/screenshots/touch.png.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, pageUrl, PAGE, ROOT } = require('../tests/web/browser');
const { waitForText } = require('../tests/web/script');
const { tapKey } = require('../tests/web/touch_keys');

const SCREENSHOTS = path.join(ROOT, 'doc', 'screenshots');

// Quail from the title to a field with two finds and a miss, the next
// question waiting for its letter; `type` types one key.
async function quail(page, type) {
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  await type('3');
  await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
  await type('Y');
  await waitForText(page, 'HORIZONAL? (A-Z)');
  for (const key of 'A1A2C7') await type(key);
  await waitForText(page, 'FIND 52 HIDING QUAIL');
  await page.waitForTimeout(500);
}

async function shoot(page, name) {
  const out = path.join(SCREENSHOTS, name);
  await page.screenshot({ path: out });
  console.log(`wrote ${path.relative(process.cwd(), out)}`);
}

async function desktop(file) {
  const { context, close } = await launch();
  try {
    const page = await context.newPage();
    await page.goto(pageUrl(file));
    await quail(page, (key) => page.keyboard.press(key.toLowerCase()));
    await shoot(page, 'web.png');
  } finally {
    await close();
  }
}

// A phone of 844 x 390 at twice its pixels, in full screen where the page
// offers it, Quail's next letter waiting on the letters panel.
async function phone(file) {
  const { context, close } = await launch({ hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  try {
    const page = await context.newPage();
    await page.setViewportSize({ width: 844, height: 390 });
    await page.goto(pageUrl(file));
    await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
    const fullScreen = page.getByRole('button', { name: 'Full screen', exact: true });
    if (await fullScreen.count()) {
      await fullScreen.tap();
      await page.waitForFunction(() => document.fullscreenElement, null, { timeout: 5000 });
      console.log('in full screen');
    }
    await quail(page, (key) => tapKey(page, key));
    await shoot(page, 'touch.png');
  } finally {
    await close();
  }
}

async function main() {
  const file = process.argv[2] || PAGE;
  if (!fs.existsSync(file)) throw new Error(`no page at ${file}: run make web first, or name it`);
  await desktop(file);
  await phone(file);
}

main().catch((error) => {
  console.error(`web_screenshot: ${error.message}`);
  process.exit(1);
});
