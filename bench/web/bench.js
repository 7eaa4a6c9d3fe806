// The browser edition's figures beside their limits: the page's size beside
// the smallest page of its kind, its start, the echo of a key, the processor
// time it takes while it waits (the page's main thread, and the whole
// browser beside pages of nothing but the same blink), and the menu's
// blink. A report, not a test: it prints every figure and exits with 1
// when one breaks its limit.
// Usage: node bench.js [PAGE]
// KAL_BENCH_ONLY=cpu measures only the whole browsers' figures, the quick
// round for work on what the page costs while the program waits.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const zlib = require('zlib');
const { launchEngine, pageUrl, PAGE, ROOT } = require('../../tests/web/browser');
const { waitForText } = require('../../tests/web/script');

const page = process.argv[2] || PAGE;
const onlyCpu = process.env.KAL_BENCH_ONLY === 'cpu';
const PROMPT = 'INPUT GAME CHOICE NUMBER';
const results = [];
function report(figure, measured, limit, ok = true) {
  results.push({ figure, measured, limit, ok });
  console.log(`${ok ? '  ' : '!!'} ${figure}: ${measured} (limit: ${limit})`);
}
// Of an even number of values, the mean of the two in the middle.
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.ceil((p / 100) * values.length) - 1];
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kilobytes = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Records in the page, from its first script on: the moments the screen
// comes to show the menu's prompt; the screen as each change left it until
// then, to find its first complete title; a keydown's time beside the next
// change of the screen's text; and the tones the bell starts. Changes
// elsewhere on the page (what the live region says) are not the screen's.
function instrument() {
  window.bench = { prompts: [], shows: [], keys: [], echoes: [], tones: 0 };
  document.addEventListener('keydown', (e) => window.bench.keys.push(e.timeStamp), true);
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.bench.tones += 1;
    return start.apply(this, args);
  };
  let prompting = false;
  new MutationObserver((records) => {
    const now = performance.now();
    const screen = document.getElementById('screen');
    if (!screen || !records.some((record) => screen.contains(record.target))) return;
    window.bench.echoes.push(now);
    const rows = screen.textContent.split('\n');
    if (window.bench.prompts.length === 0) window.bench.shows.push({ at: now, rows });
    const prompt = rows[18] !== undefined && rows[18].includes('INPUT GAME CHOICE NUMBER');
    if (prompt && !prompting) window.bench.prompts.push(now);
    prompting = prompt;
  }).observe(document, { subtree: true, characterData: true, childList: true });
}

// The start's two moments after navigation: the title's first complete
// show, the screen as it stands when the prompt comes but for the prompt's
// row (which blinks), and the prompt itself, after the menu's first pause.
function startMoments() {
  const { shows, prompts } = window.bench;
  const withoutPrompt = (rows) => rows.filter((_, i) => i !== 18).join('\n');
  const title = withoutPrompt(shows[shows.length - 1].rows);
  return { title: shows.find((show) => withoutPrompt(show.rows) === title).at, prompt: prompts[0] };
}

// A new page at the menu, instrumented: its driver.
async function open(engine) {
  const tab = await engine.open(pageUrl(page), { init: instrument });
  await waitForText(tab, PROMPT, 10000);
  return tab;
}

// The renderer's main-thread time over `seconds`, as Chromium counts it.
async function cpuShare({ page: tab }, seconds) {
  const client = await tab.context().newCDPSession(tab);
  await client.send('Performance.enable');
  const read = async () =>
    (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await read();
  const start = Date.now();
  await pause(seconds * 1000);
  const used = (await read()) - before;
  const elapsed = (Date.now() - start) / 1000;
  await client.detach();
  return { share: (100 * used) / elapsed, elapsed };
}

// The processor time of `root` and all its descendants, in nanoseconds,
// by thread: each thread's time on a processor from /proc/PID/task/TID/
// schedstat, keyed by its process's pid and start time and its own id, so
// that an id used again is another. (/proc/PID/stat counts each process in
// clock ticks of 10 ms, and a window of a few seconds at a blinking cursor
// comes to some 20 ms in all.) A thread that ends meanwhile takes its time
// with it.
function treeTime(root) {
  const children = new Map();
  const starts = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    // Fields from the state on (the third): the command's name before it,
    // in parentheses, may hold spaces.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const pid = Number(entry);
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(pid);
    starts.set(pid, fields[19]);
  }
  const times = new Map();
  let processes = 0;
  const walk = [root];
  while (walk.length > 0) {
    const pid = walk.pop();
    walk.push(...(children.get(pid) || []));
    if (!starts.has(pid)) continue;
    let threads;
    try {
      threads = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    processes += 1;
    for (const tid of threads) {
      try {
        const used = Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
        times.set(`${pid}@${starts.get(pid)}/${tid}`, used);
      } catch {
        // gone meanwhile
      }
    }
  }
  return { times, processes };
}

// The whole browser's share of one core over `seconds`: every process it
// is made of, the page's renderer, the GPU and utility processes and the
// browser itself.
async function browserShare(pid, seconds) {
  const before = treeTime(pid).times;
  const start = process.hrtime.bigint();
  await pause(seconds * 1000);
  const after = treeTime(pid);
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [key, time] of after.times) used += time - (before.get(key) || 0);
  return { share: (100 * used) / 1e9 / elapsed, elapsed, processes: after.processes };
}

// `windows` shares over `seconds` each, one after another.
async function shares(pid, seconds, windows) {
  const all = [];
  for (let i = 0; i < windows; ++i) all.push(await browserShare(pid, seconds));
  return all;
}

// The median of windows' shares: the browser's own work comes in bursts
// (Chromium's interface renderer took 0.2 to 1.8 s of a core in some 5 s,
// 30 s and 115 s after its start, with nothing but a blank page open;
// Firefox 0.1 to 0.3 s, about once a minute), which some windows catch but
// not the median.
function summary(all) {
  const shares = all.map((s) => s.share);
  return { share: median(shares), all: shares, elapsed: all[0].elapsed, processes: Math.max(...all.map((s) => s.processes)) };
}

// A floor page (bench/web/NAME, `fragment` after its address) in a tab
// of its own, measured from a second after it opens; given `key`, it is
// pressed then, as the page's key before its windows, and the windows
// begin as long after it as the page's do.
async function atFloor(engine, name, fragment, seconds, key) {
  const url = pathToFileURL(path.join(__dirname, name)).href + (fragment ? '#' + encodeURIComponent(fragment) : '');
  const floor = await engine.open(url);
  try {
    await pause(1000);
    if (key) {
      await floor.press(key);
      await pause(BLINK_SETTLE_MS);
    }
    return await shares(engine.pid, seconds, WINDOWS);
  } finally {
    await floor.close();
  }
}

// The screen as a floor page is to show it: rows, cursor and line height.
function screenShown() {
  const screen = document.getElementById('screen');
  return JSON.stringify({
    rows: screen.textContent.split('\n'),
    row: Number(screen.dataset.cursorRow),
    column: Number(screen.dataset.cursorColumn),
    lineHeight: parseFloat(getComputedStyle(document.getElementById('terminal')).lineHeight),
  });
}

// The rounds of the page and its floors, side by side: in each, a page
// measured at its key wait and its menu, then, the page closed, each
// floor, so that the machine's other work weighs on both alike and nothing
// of the page runs on while a floor is measured (Firefox's pages opened
// from disk share one process). Each measure is this many windows in a row.
const ROUNDS = 5;
const WINDOWS = 2;
// The cursor blinks for 10 s after a key, a step every 600 ms, the last at
// 9.6 s: two windows from 1.2 s to 8.4 s each hold six steps, as a window
// of the floor's does.
const BLINK_SETTLE_MS = 1200;
const BLINK_WINDOW_S = 3.6;
const BLINK_STANDS_MS = 9800;
// The key that sets the page's cursor blinking afresh, a digit where Quail
// asks for a letter; its floor is pressed it too, so that the browser's own
// work for a key weighs on both.
const STRAY_KEY = '5';
// The page's start and first play settle before its key wait is measured:
// with a second between the bell and the key, Chromium's blinking key wait
// came to 1.14 to 1.24 times its floor in three runs, with three seconds to
// 0.97 in two.
const AFTER_BELL_MS = 3000;
// The menu's blink is a pass of 600 ms: windows of four.
const MENU_WINDOW_S = 2.4;
// A blank page and the standing cursor: windows of 4 s.
const STILL_WINDOW_S = 4;

// One round at the page: a new page, which first rings its bell, so that
// it has made its sound (Quail's hit at A1 rings, after the menu's reseed
// at program start, and its next question waits for a key); then a key the
// question takes and ignores (a digit where a letter is asked), as a
// player's stray key, after which the cursor blinks for 10 s and then
// stands; then Ctrl+C and Enter start the program afresh at the menu, the
// page and its sound kept. A second's settling before each measure, but
// for the first.
async function pageRound(engine) {
  const tab = await open(engine);
  try {
    await tab.press('3');
    await waitForText(tab, 'ARE YOU READY TO BEGIN GAME?');
    await tab.press('y');
    await waitForText(tab, 'HORIZONAL? (A-Z)');
    for (const key of 'a3A1') await tab.press(key);
    await tab.waitFor(
      () => window.bench.tones > 0 && /HIDING QUAIL HORIZONAL\? \(A-Z\)$/.test(document.getElementById('screen').textContent.split('\n')[22].trimEnd()),
      null,
      { timeout: 10000, polling: 20 },
    );
    await pause(AFTER_BELL_MS);
    const screen = await tab.evaluate(screenShown);
    await tab.press(STRAY_KEY);
    const keyAt = Date.now();
    await pause(BLINK_SETTLE_MS);
    const blinking = await shares(engine.pid, BLINK_WINDOW_S, WINDOWS);
    await pause(Math.max(0, keyAt + BLINK_STANDS_MS - Date.now()));
    const standing = await browserShare(engine.pid, STILL_WINDOW_S);
    await tab.press('Control+c');
    await tab.waitFor(() => document.body.dataset.state === 'ended', null, { timeout: 10000, polling: 20 });
    await tab.press('Enter');
    await waitForText(tab, PROMPT, 10000);
    await pause(1000);
    const menu = await shares(engine.pid, MENU_WINDOW_S, WINDOWS);
    return { screen, blinking, standing, menu };
  } finally {
    await tab.close();
  }
}

// The whole browser with a blank page, its own floor; then rounds of the
// page and its floors: Quail's key wait while the cursor blinks, beside
// bench/web/wait_floor.html showing the same screen and blink; the key
// wait once the cursor stands; the blinking menu, beside
// bench/web/blink_floor.html, the page of nothing but its blink. Each
// figure is the median of its windows, and each of the page's beside its
// floor's median.
async function wholeBrowser(engine) {
  const blank = await engine.open('about:blank');
  await pause(1000);
  const atBlank = summary(await shares(engine.pid, STILL_WINDOW_S, 3));
  await blank.close();
  const all = { blinking: [], waitFloor: [], standing: [], menu: [], menuFloor: [] };
  for (let i = 0; i < ROUNDS; ++i) {
    const { screen, blinking, standing, menu } = await pageRound(engine);
    all.blinking.push(...blinking);
    all.standing.push(standing);
    all.menu.push(...menu);
    all.waitFloor.push(...(await atFloor(engine, 'wait_floor.html', screen, BLINK_WINDOW_S, STRAY_KEY)));
    all.menuFloor.push(...(await atFloor(engine, 'blink_floor.html', '', MENU_WINDOW_S)));
  }
  const beside = (page, floor) => {
    const [pages, floors] = [summary(page), summary(floor)];
    return { page: pages, floor: floors, ratio: pages.share / floors.share };
  };
  return {
    atBlank,
    atWaitBlinking: beside(all.blinking, all.waitFloor),
    atWait: summary(all.standing),
    atMenu: beside(all.menu, all.menuFloor),
  };
}

// The smallest page of this kind, bench/web/smallest_page.cpp (a key wait
// and two lines), built by the page's own build with its flags, shell and
// script: what the page weighs beyond it is the program's own.
function smallestPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kal-smallest-page-'));
  try {
    const output = path.join(dir, 'smallest.html');
    // The build's warnings about the page's own functions, which this
    // program has not, are no news; its errors are.
    try {
      execFileSync(path.join(ROOT, 'src', 'web', 'build.sh'), [output], {
        env: { ...process.env, KAL_WEB_SOURCES: path.join(__dirname, 'smallest_page.cpp') },
        stdio: ['ignore', 'ignore', 'pipe'],
      });
    } catch (error) {
      process.stderr.write(error.stderr || '');
      throw error;
    }
    return fs.readFileSync(output);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function sizes() {
  const bytes = fs.readFileSync(page);
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  // The build for size (-Oz, link-time optimization, Asyncify only where
  // the program waits, emmalloc, Closure) keeps the page this small.
  report('page size', kilobytes(bytes.length), 'at most 200 KB', bytes.length <= 200 * 1024);
  report('page size gzipped (-9)', kilobytes(gzipped), 'at most 75 KB', gzipped <= 75 * 1024);
  let smallest;
  try {
    smallest = smallestPage();
  } catch (error) {
    report('the smallest page of the same build', `not built (${error.message.split('\n')[0]})`, 'reported', false);
    return;
  }
  const smallestGzipped = zlib.gzipSync(smallest, { level: 9 }).length;
  report('the smallest page of the same build (bench/web/smallest_page.cpp), raw and gzipped (-9)',
    `${kilobytes(smallest.length)}, ${kilobytes(smallestGzipped)}; the page is ${(bytes.length / smallest.length).toFixed(2)} and ` +
      `${(gzipped / smallestGzipped).toFixed(2)} times that`, 'reported');
}

// The ratios' limit: the whole browser at a page beside it at the page's
// floor, the medians of their windows.
const RATIO_LIMIT = 1.25;

function reportWholeBrowser(name, { atBlank, atWaitBlinking, atWait, atMenu }, limits) {
  const over = ({ all, elapsed }) => `median of ${all.length} windows of ${elapsed.toFixed(1)} s`;
  const share = ({ share, all }) => `${share.toFixed(2)} % of a core (${all.map((s) => s.toFixed(2)).join(', ')})`;
  const beside = ({ ratio, page, floor }) => `${ratio.toFixed(2)} times: the page ${share(page)}, the floor ${share(floor)}`;
  const rounds = ({ page }) => `${ROUNDS} rounds of ${WINDOWS} windows of ${page.elapsed.toFixed(1)} s at each, medians`;
  const ratioLimit = `at most ${RATIO_LIMIT} times`;
  report(`whole ${name} (${atBlank.processes} processes) with a blank page, its floor, ${over(atBlank)}`, share(atBlank), 'reported');
  report(`whole ${name} at Quail's key wait after a key, the cursor blinking, beside bench/web/wait_floor.html (the same screen, its cursor ` +
    `stepping as often), ${rounds(atWaitBlinking)}`, beside(atWaitBlinking), ratioLimit, atWaitBlinking.ratio <= RATIO_LIMIT);
  report(`whole ${name} (${atWait.processes} processes) at Quail's key wait, 10 s after the key, the cursor standing, ${over(atWait)}`,
    share(atWait), limits ? 'at most 1 %' : 'reported', !limits || atWait.share <= 1);
  report(`whole ${name} at the blinking title menu after a bell, beside bench/web/blink_floor.html (nothing but the menu's blink, the floor ` +
    `of any page at the menu), ${rounds(atMenu)}`, beside(atMenu), ratioLimit, atMenu.ratio <= RATIO_LIMIT);
}

async function main() {
  if (!onlyCpu) sizes();

  const chromium = await launchEngine('chromium');
  try {
    if (!onlyCpu) await mainThreadFigures(chromium);
    // The whole browsers' rounds, Chromium's and that of Firefox ESR, the
    // other engine the tests play in, at the same time: each counts the
    // processes of its own browser, each page beside its floor in the same
    // browser, and the two together take half the time.
    const firefox = await launchEngine('firefox');
    try {
      const found = chromium.pid !== undefined;
      const [inChromium, inFirefox] = await Promise.all([found ? wholeBrowser(chromium) : null, wholeBrowser(firefox)]);
      if (found) reportWholeBrowser('Chromium', inChromium, true);
      else report('whole Chromium at a key wait and at the menu', 'not measured: its process not found', 'measured', false);
      reportWholeBrowser('Firefox', inFirefox, false);
    } finally {
      await firefox.close();
    }
  } finally {
    await chromium.close();
  }

  const broken = results.filter((r) => !r.ok);
  if (broken.length > 0) {
    console.log(`bench-web: ${broken.length} figure(s) broke their limit`);
    process.exit(1);
  }
}

// Chromium's own figures: the start, the echo of a key, the main thread's
// time while the program waits, and the menu's blink.
async function mainThreadFigures(chromium) {
  // From navigation to the title's first complete show, and to the
  // complete title screen with its prompt, which comes after the menu's
  // first pause.
  const titles = [];
  const prompts = [];
  for (let i = 0; i < 10; ++i) {
    const tab = await open(chromium);
    const moments = await tab.evaluate(startMoments);
    titles.push(moments.title);
    prompts.push(moments.prompt);
    await tab.close();
  }
  report('navigation to the title\'s first complete show (before the first pause), median of 10',
    `${median(titles).toFixed(1)} ms`, 'reported');
  const start = median(prompts);
  report('navigation to the complete title screen, median of 10', `${start.toFixed(1)} ms`, 'at most 500 ms', start <= 500);

  // A keydown to its echo, in the line editor: a digit, then Backspace.
  const editor = await open(chromium);
  await editor.press('2');
  await waitForText(editor, 'INPUT GAME SPEED');
  const delays = [];
  for (let i = 0; i < 300; ++i) {
    await editor.evaluate(() => { window.bench.keys = []; window.bench.echoes = []; });
    await editor.press(i % 2 === 0 ? '7' : 'Backspace');
    await editor.page.waitForFunction(() => window.bench.echoes.length > 0, null, { polling: 'raf' });
    delays.push(await editor.evaluate(() => window.bench.echoes[0] - window.bench.keys[0]));
  }
  const echo = median(delays);
  const echo99 = percentile(delays, 99);
  report('keydown to its echo in #screen, 300 keys', `median ${echo.toFixed(2)} ms, 99th percentile ${echo99.toFixed(2)} ms`,
    '5 ms, 20 ms', echo <= 5 && echo99 <= 20);
  await editor.close();

  // Quail's first question is a key wait; the menu blinks on. One page at
  // a time, so that the one measured is the one in front; the menu's
  // blink is timed over its first 100 passes.
  const waiting = await open(chromium);
  await waiting.press('3');
  await waitForText(waiting, 'ARE YOU READY TO BEGIN GAME?');
  const atWait = await cpuShare(waiting, 10);
  await waiting.close();
  report(`CPU at Quail's key wait, over ${atWait.elapsed.toFixed(1)} s`, `${atWait.share.toFixed(2)} %`, 'at most 0.5 %', atWait.share <= 0.5);
  const menu = await open(chromium);
  const atMenu = await cpuShare(menu, 10);
  report(`CPU at the blinking title menu, over ${atMenu.elapsed.toFixed(1)} s`, `${atMenu.share.toFixed(2)} %`, 'at most 2 %', atMenu.share <= 2);
  await menu.waitFor(() => window.bench.prompts.length > 100, null, { timeout: 90000, polling: 1000 });
  const blinks = await menu.evaluate(() => window.bench.prompts);
  const blink = blinks[100] - blinks[0];
  const drift = (100 * (blink - 60000)) / 60000;
  report('the menu\'s blink over 100 passes (60,000 units)', `${blink.toFixed(1)} ms, ${drift >= 0 ? '+' : ''}${drift.toFixed(3)} %`,
    'within 0.5 %', Math.abs(drift) <= 0.5);
  await menu.close();
}

main().catch((error) => {
  console.error(`bench-web: ${error.message}`);
  process.exit(2);
});
