// Opens the built page in Debian's Chromium through playwright-core and in
// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, for the
// tests, the benchmark and the screenshot tool alike. A page in either
// engine is driven through one small driver (see `driver` below), so that a
// key script plays alike in both.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
// The page `make web` builds; KAL_WEB_PAGE names another.
const PAGE = process.env.KAL_WEB_PAGE || path.join(ROOT, 'build-web', 'kalventoriumsplendax.html');
const VIEWPORT = { width: 1280, height: 720 };

// The first of `names` on PATH, or the program the variable `override` names.
function executable(override, names, fallback) {
  if (process.env[override]) return process.env[override];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return fallback;
}
// Debian's /usr/bin/chromium and /usr/bin/firefox-esr here.
const chromiumPath = () => executable('CHROMIUM', ['chromium', 'chromium-browser'], '/usr/bin/chromium');
const firefoxPath = () => executable('FIREFOX', ['firefox-esr', 'firefox'], '/usr/bin/firefox-esr');

function parentOf(pid) {
  // The command's name stands in parentheses and may hold spaces: the
  // fields after its closing parenthesis are state, then the parent.
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
}

// The topmost process whose command line holds `argument`: the browser
// itself (or the launcher script around it), its helpers being below it.
function processHolding(argument) {
  const holders = new Set();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').includes(argument)) holders.add(Number(entry));
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  for (const pid of holders) {
    try {
      if (!holders.has(parentOf(pid))) return pid;
    } catch {
      // gone meanwhile
    }
  }
  return undefined;
}

// A headless Chromium with a profile of its own, kept off the network: this
// machine refuses its background connections, and the page needs none.
// Playwright names no process for a persistent context; `pid` is found by
// the profile on the browser's command line. `options` adds Playwright's
// context options (a touch screen's hasTouch, isMobile, deviceScaleFactor);
// `zoom` (2 for 200 %) is the zoom the browser keeps for every page, as the
// one a player chose, kept in the profile, opens every page.
async function launch({ zoom, ...options } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kal-chromium-'));
  if (zoom) {
    fs.mkdirSync(path.join(profile, 'Default'));
    const level = Math.log(zoom) / Math.log(1.2);
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({ partition: { default_zoom_level: { x: level } } }));
  }
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: VIEWPORT,
    ...options,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      ...(options.args || []),
    ],
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close, pid: processHolding(`--user-data-dir=${profile}`) };
}

// A headless Firefox ESR over WebDriver BiDi (puppeteer-core makes and
// removes its profile in the temporary directory). As root, without a
// display or a sound device, it needs no MOZ_ variable and starts with HOME
// unset or unwritable alike; it is given:
// - a HOME of its own, so that its caches (~/.cache/mozilla, dconf) go
//   there and not into the user's;
// - timers at full rate in background tabs: pages played side by side are
//   all but one in the background, where Firefox holds every timeout to a
//   second at least, and the program's pauses are timeouts.
async function launchFirefox() {
  const puppeteer = require('puppeteer-core');
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'kal-firefox-home-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath(),
    headless: true,
    defaultViewport: VIEWPORT,
    env: { ...process.env, HOME: home },
    extraPrefsFirefox: {
      'dom.min_background_timeout_value': 4,
      'dom.min_background_timeout_value_without_budget_throttling': 4,
      'dom.timeout.enable_budget_timer_throttling': false,
    },
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(home, { recursive: true, force: true });
  };
  return { browser, close, pid: browser.process().pid };
}

// A page in either engine, as the key scripts and the benchmark use it:
//   engine              'chromium' or 'firefox'
//   page                the engine's own page (Playwright's or Puppeteer's)
//   errors              the page's own uncaught errors, in order
//   press(name)         a key as the scripts name it: a character, or a key
//                       name with modifiers ("Enter", "Control+ArrowLeft",
//                       "Numpad6" for the keypad's 6 with Num Lock on)
//   evaluate(fn, arg)   runs fn(arg) in the page
//   waitFor(fn, arg, { timeout, polling })  waits until fn(arg) holds
//   close()
function driver(engine, page, methods) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { engine, page, errors, close: () => page.close(), ...methods };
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

function chromiumDriver(page) {
  return driver('chromium', page, {
    press: (name) => {
      const keypad = /^Numpad([0-9])$/.exec(name);
      return keypad ? pressKeypadDigit(page, keypad[1]) : page.keyboard.press(name);
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, options) => page.waitForFunction(fn, arg, options),
  });
}

// Keys sent as W3C key values. Enter is U+E006, the main Enter key (code
// "Enter"); U+E007 is the keypad's (code "NumpadEnter"), which some
// puppeteer versions send for "Enter". The keypad's digits, U+E01A to
// U+E023, arrive as with Num Lock on (key "6", code "Numpad6"), and
// puppeteer names them so.
const BIDI_KEYS = { Enter: '\uE006' };

function firefoxDriver(page) {
  return driver('firefox', page, {
    press: async (name) => {
      const parts = name.length > 1 ? name.split('+') : [name];
      const key = parts.pop();
      for (const modifier of parts) await page.keyboard.down(modifier);
      await page.keyboard.press(BIDI_KEYS[key] || key);
      for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, options) => page.waitForFunction(fn, options, arg),
  });
}

// The driver of a Playwright page (as the Chromium tests hold them), or the
// driver itself.
const wrapped = new WeakMap();
function asDriver(tab) {
  if (tab.engine) return tab;
  if (!wrapped.has(tab)) wrapped.set(tab, chromiumDriver(tab));
  return wrapped.get(tab);
}

// An engine, 'chromium' or 'firefox': { name, pid, open(url, { init, arg }),
// close() }; open() gives the driver of a new page at `url`, init(arg) run
// in it before any script of the page's own.
async function launchEngine(name) {
  if (name === 'chromium') {
    const { context, close, pid } = await launch();
    const open = async (url, { init, arg } = {}) => {
      const tab = chromiumDriver(await context.newPage());
      if (init) await tab.page.addInitScript(init, arg);
      await tab.page.goto(url);
      return tab;
    };
    return { name, pid, open, close };
  }
  if (name === 'firefox') {
    const { browser, close, pid } = await launchFirefox();
    const open = async (url, { init, arg } = {}) => {
      const tab = firefoxDriver(await browser.newPage());
      if (init) await tab.page.evaluateOnNewDocument(init, arg);
      await tab.page.goto(url);
      return tab;
    };
    return { name, pid, open, close };
  }
  throw new Error(`no such engine: ${name}`);
}

const pageUrl = (file = PAGE) => pathToFileURL(file).href;

module.exports = { launch, launchEngine, asDriver, pageUrl, PAGE, ROOT };
