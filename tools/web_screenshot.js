// A picture of the browser edition for the README, taken from the real page
// in headless Chromium: Quail's field after a few guesses, at 1280 x 720.
// Usage: node tools/web_screenshot.js [PAGE] (default build-web/, from
// `make web`); writes doc/screenshots/web.png.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, pageUrl, PAGE, ROOT } = require('../tests/web/browser');
const { waitForText } = require('../tests/web/script');

async function main() {
  const file = process.argv[2] || PAGE;
  if (!fs.existsSync(file)) throw new Error(`no page at ${file}: run make web first, or name it`);
  const out = path.join(ROOT, 'doc', 'screenshots', 'web.png');
  const { context, close } = await launch();
  try {
    const page = await context.newPage();
    await page.goto(pageUrl(file));
    await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
    await page.keyboard.press('3');
    await waitForText(page, 'ARE YOU READY TO BEGIN GAME?');
    await page.keyboard.press('y');
    await waitForText(page, 'HORIZONAL? (A-Z)');
    // Two finds and a miss, the last question waiting for its letter.
    await page.keyboard.type('a1a2c7');
    await waitForText(page, 'FIND 52 HIDING QUAIL');
    await page.waitForTimeout(500);
    await page.screenshot({ path: out });
    console.log(`wrote ${path.relative(process.cwd(), out)}`);
  } finally {
    await close();
  }
}

main().catch((error) => {
  console.error(`web_screenshot: ${error.message}`);
  process.exit(1);
});
