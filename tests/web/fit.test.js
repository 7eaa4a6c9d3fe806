// The screen's fit in Chromium beyond the plain window: the device's own
// keyboard, the on-screen keys below, full screen and a page opened
// zoomed. Run by run.sh: KAL_WEB_PAGE names the page.
'use strict';
const assert = require('assert/strict');
const { test, before, after } = require('node:test');
const { launch, pageUrl } = require('./browser');
const { waitForText } = require('./script');
const { touchKey: key } = require('./touch_keys');

const PHONE_SIDEWAYS = { width: 844, height: 390 };

let touchBrowser, desktopBrowser;
before(async () => {
  [touchBrowser, desktopBrowser] = await Promise.all([
    launch({ hasTouch: true, isMobile: true, deviceScaleFactor: 3 }),
    launch(),
  ]);
});
after(async () => {
  await Promise.all([touchBrowser, desktopBrowser].filter(Boolean).map((b) => b.close()));
});

async function open(browser, viewport, init) {
  const page = await browser.context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (init) await page.addInitScript(init);
  await page.goto(pageUrl());
  await waitForText(page, 'INPUT GAME CHOICE NUMBER', 10000);
  page.done = async () => {
    assert.deepEqual(errors, []);
    await page.close();
  };
  return page;
}

// The boxes of the screen with its border, the keys and the shown parts of
// the page, and the screen's font.
function measure(page) {
  return page.evaluate(() => {
    const box = (node) => {
      const r = node.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const terminal = document.getElementById('terminal');
    return {
      font: parseFloat(getComputedStyle(terminal).fontSize),
      screen: box(terminal),
      touch: box(document.getElementById('touch')),
      panels: [...document.querySelectorAll('#touch .panel')].filter((p) => p.offsetParent).length,
      shown: {
        header: !!document.querySelector('header').offsetParent,
        help: !!document.getElementById('help').offsetParent,
      },
      view: { width: innerWidth, height: innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
    };
  });
}

// A phone's visual viewport, which its own keyboard shrinks while the page
// keeps its size: the page's window.visualViewport replaced, before the
// page's scripts, by one the test resizes (window.seen.set(height)).
function standInViewport() {
  const seen = new EventTarget();
  Object.assign(seen, { width: innerWidth, height: innerHeight, offsetTop: 0, offsetLeft: 0, pageTop: 0, pageLeft: 0, scale: 1 });
  seen.set = (height) => {
    seen.width = innerWidth;
    seen.height = height === undefined ? innerHeight : height;
    seen.dispatchEvent(new Event('resize'));
    seen.dispatchEvent(new Event('scroll'));
  };
  Object.defineProperty(window, 'visualViewport', { value: seen, configurable: true });
  window.seen = seen;
}

test('the device\'s keyboard never covers the screen: its 25 rows fit above it, the keys give way, and all returns when it closes', async () => {
  const page = await open(touchBrowser, PHONE_SIDEWAYS, standInViewport);
  const before = await measure(page);
  // A phone's keyboard held sideways leaves about half the height.
  for (const seenHeight of [190, 250]) {
    await key(page, 'Keyboard').tap();
    await page.evaluate((height) => window.seen.set(height), seenHeight);
    const m = await measure(page);
    const what = `${seenHeight} px seen`;
    assert.ok(m.screen.top >= 0 && m.screen.bottom <= seenHeight, `${what}: the screen at ${m.screen.top} to ${m.screen.bottom}`);
    assert.ok(m.font < before.font, `${what}: ${m.font} px, ${before.font} before`);
    assert.equal(m.panels, 0, `${what}: the keys' panels give way`);
    // Closed, the keyboard gives the screen its room back.
    await key(page, 'Keyboard').tap();
    await page.evaluate(() => window.seen.set());
    const closed = await measure(page);
    assert.equal(closed.font, before.font, `${what}: closed`);
    assert.equal(closed.panels, 1, `${what}: closed`);
  }
  await page.done();
});

test('upright, with the keys below, the screen leaves the keys their height: no key covers a row, none lies outside the window', async () => {
  // Windows whose height holds the screen once the keys have theirs.
  for (const viewport of [{ width: 700, height: 800 }, { width: 600, height: 700 }]) {
    const page = await open(touchBrowser, viewport);
    for (const panel of ['ABC', '123']) {
      await key(page, panel).tap();
      const m = await measure(page);
      const what = `${viewport.width} x ${viewport.height} ${panel}`;
      assert.ok(m.touch.top >= m.screen.bottom, `${what}: keys from ${m.touch.top}, screen to ${m.screen.bottom}`);
      assert.ok(m.touch.bottom <= m.view.height && m.scroll.height <= m.view.height, `${what}: the keys end at ${m.touch.bottom}`);
      // The height is the screen's to take: it is not held by its width.
      assert.ok(m.screen.width < m.view.width * 0.9, `${what}: ${m.screen.width} wide`);
      assert.ok(m.view.height - m.touch.height - m.screen.height < 0.2 * m.view.height, `${what}: ${m.screen.height} high`);
    }
    await page.done();
  }
});

const fullScreenKey = (page) => page.getByRole('button', { name: 'Full screen', exact: true });
const focused = (page) => page.evaluate(() => document.activeElement.id);

test('"Full screen" takes the whole page full screen without the header and the help, and the browser\'s way out restores it', async () => {
  const figures = [];
  for (const [browser, layout] of [[desktopBrowser, 'desktop'], [touchBrowser, 'touch']]) {
    const page = await open(browser, PHONE_SIDEWAYS);
    const before = await measure(page);
    // One key: beside the Sound switch on a desktop, among the keys on the
    // touch layout.
    assert.equal(await fullScreenKey(page).count(), 1, layout);
    const full = await fullScreenKey(page).elementHandle();
    const place = layout === 'touch' ? '#touch .bar' : 'header';
    assert.equal(await full.evaluate((k, p) => k.parentNode === document.querySelector(p), place), true, layout);
    if (layout === 'touch') await full.tap();
    else await full.click();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.waitForTimeout(50);
    const m = await measure(page);
    assert.deepEqual(m.shown, { header: false, help: false }, layout);
    assert.ok(m.font > before.font, `${layout}: ${m.font} px full screen, ${before.font} px before`);
    assert.ok(m.screen.top >= 0 && m.screen.bottom <= m.view.height, `${layout}: the whole screen in view`);
    if (layout === 'touch') {
      assert.ok(m.font >= 12, `${layout}: ${m.font} px full screen`);
      // The keys, narrower, still as large as a finger and off the screen.
      const keys = await page.evaluate(() => [...document.querySelectorAll('#touch button')].filter((k) => k.offsetParent).map((k) => {
        const r = k.getBoundingClientRect();
        return { name: k.textContent, width: r.width, height: r.height, left: r.left, bottom: r.bottom };
      }));
      assert.ok(keys.length >= 20);
      for (const k of keys) {
        assert.ok(k.width >= 44 && k.height >= 44, `${k.name} is ${k.width} x ${k.height}`);
        assert.ok(k.left >= m.screen.right && k.bottom <= m.view.height, `${k.name} beside the screen, in view`);
      }
    }
    assert.equal(await full.getAttribute('aria-pressed'), 'true');
    assert.equal(await focused(page), 'terminal', `${layout}: the keys go to the screen`);
    await page.keyboard.press('1');
    await waitForText(page, 'NOAH', 5000);
    figures.push(`${layout} ${before.font} px, full screen ${m.font} px`);
    // Escape or a swipe: the browser leaves full screen by itself.
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.waitForTimeout(50);
    const left = await measure(page);
    assert.deepEqual(left.shown, before.shown, layout);
    assert.equal(left.font, before.font, layout);
    assert.equal(await full.getAttribute('aria-pressed'), 'false');
    assert.equal(await fullScreenKey(page).count(), 1, `${layout}: the key back`);
    await page.done();
  }
  console.log(`# at 844 x 390: ${figures.join('; ')}`);
});

test('where the browser has no full screen, the key is not shown', async () => {
  const noFullScreen = () => {
    delete Element.prototype.requestFullscreen;
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => undefined, configurable: true });
  };
  for (const browser of [desktopBrowser, touchBrowser]) {
    const page = await open(browser, PHONE_SIDEWAYS, noFullScreen);
    assert.equal(await fullScreenKey(page).count(), 0);
    await page.done();
  }
});

// The screen's font in device pixels, and whether the cursor's cell lies
// in the window.
function cursorSeen(page) {
  return page.evaluate(() => {
    const c = document.getElementById('cursor').getBoundingClientRect();
    const font = parseFloat(getComputedStyle(document.getElementById('terminal')).fontSize);
    return {
      devicePixels: font * devicePixelRatio,
      // Within a pixel: the page scrolls by whole device pixels.
      inView: c.top > -1 && c.left > -1 && c.bottom < innerHeight + 1 && c.right < innerWidth + 1,
      scroll: [scrollX, scrollY],
    };
  });
}

test('a page opened at 200 % shows the screen at least as large as at 100 %, and keeps the cursor in view', async () => {
  const sized = { viewport: null, args: ['--window-size=1280,720'] };
  const browsers = await Promise.all([launch(sized), launch({ ...sized, zoom: 2 })]);
  try {
    const [plain, zoomed] = await Promise.all(browsers.map((browser) => open(browser)));
    const at100 = await cursorSeen(plain);
    const at200 = await cursorSeen(zoomed);
    assert.equal(await zoomed.evaluate(() => devicePixelRatio), 2);
    assert.ok(at200.devicePixels >= at100.devicePixels, `${at200.devicePixels} device px at 200 %, ${at100.devicePixels} at 100 %`);
    console.log(`# device px: ${at100.devicePixels} at 100 %, ${at200.devicePixels} at 200 %`);
    // Scrolled away, the next Show brings the cursor's cell back into view.
    await zoomed.keyboard.press('2');
    await waitForText(zoomed, 'INPUT GAME SPEED', 5000);
    for (const [x, y, typed] of [[0, 0, '5'], [10000, 10000, 'Backspace'], [10000, 0, '5']]) {
      await zoomed.evaluate(([left, top]) => window.scrollTo(left, top), [x, y]);
      await zoomed.keyboard.press(typed);
      await zoomed.waitForTimeout(50);
      assert.equal((await cursorSeen(zoomed)).inView, true, `scrolled to ${x}, ${y}`);
    }
    // Already in view, in the middle of the window, it stays where it is:
    // no jump.
    await zoomed.evaluate(() => {
      const c = document.getElementById('cursor').getBoundingClientRect();
      window.scrollBy(c.left - innerWidth / 2, c.top - innerHeight / 2);
    });
    const moved = (await cursorSeen(zoomed)).scroll;
    assert.ok(moved[1] > 0, `scrolled to ${moved}`);
    await zoomed.keyboard.press('Backspace');
    await zoomed.waitForTimeout(50);
    const after = await cursorSeen(zoomed);
    assert.equal(after.inView, true);
    assert.deepEqual(after.scroll, moved);
    await Promise.all([plain.done(), zoomed.done()]);
  } finally {
    await Promise.all(browsers.map((browser) => browser.close()));
  }
});
