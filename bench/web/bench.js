// The browser edition's figures beside their limits: the page's size beside
// the smallest page of its kind, its start, the echo of a key, the processor
// time it takes while it waits (the page's main thread, and the whole
// browser), and the menu's blink. A report, not a test: it prints every
// figure and exits with 1 when one breaks its limit.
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
// The whole browser's figures: each the median of this many 10 s windows.
const WINDOWS = 3;
const PROMPT = 'INPUT GAME CHOICE NUMBER';
const results = [];
function report(figure, measured, limit, ok = true) {
  results.push({ figure, measured, limit, ok });
  console.log(`${ok ? '  ' : '!!'} ${figure}: ${measured} (limit: ${limit})`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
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

// The processor time of `root` and all its descendants, in clock ticks
// (utime + stime from /proc/PID/stat, every thread of a process counted),
// by process: its pid and start time, so that a pid used again is another.
const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' })) || 100;
function treeTicks(root) {
  const children = new Map();
  const ticks = new Map();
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
    ticks.set(pid, { key: `${pid}@${fields[19]}`, used: Number(fields[11]) + Number(fields[12]) });
  }
  const tree = new Map();
  const walk = [root];
  while (walk.length > 0) {
    const pid = walk.pop();
    if (ticks.has(pid)) tree.set(ticks.get(pid).key, ticks.get(pid).used);
    walk.push(...(children.get(pid) || []));
  }
  return tree;
}

// The whole browser's share of one core over `seconds`: every process it
// is made of, the page's renderer, the GPU and utility processes and the
// browser itself. A process that ends meanwhile takes its time with it.
async function browserShare(pid, seconds) {
  const before = treeTicks(pid);
  const start = process.hrtime.bigint();
  await pause(seconds * 1000);
  const after = treeTicks(pid);
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [key, ticks] of after) used += ticks - (before.get(key) || 0);
  return { share: (100 * used) / CLOCK_TICKS / elapsed, elapsed, processes: after.size };
}

// The median of `windows` shares over `seconds` each, one after another:
// the browser's own work comes in bursts (Chromium's interface renderer
// took 0.2 to 1.8 s of a core in some 5 s, 30 s and 115 s after its start,
// with nothing but a blank page open), which one window in three may catch
// but not the median.
async function medianShare(pid, seconds, windows) {
  const shares = [];
  for (let i = 0; i < windows; ++i) shares.push(await browserShare(pid, seconds));
  const middle = [...shares].sort((a, b) => a.share - b.share)[Math.floor(windows / 2)];
  return { ...middle, all: shares.map((s) => s.share) };
}

// The whole browser with a blank page, its own floor; then at a key wait
// and at the blinking menu, each after a bell, so that the page has made its
// AudioContext: Quail's hit at A1 rings
// (after the menu's reseed at program start), and its next question waits
// for a key, the cursor blinking for its first 10 s (measured from 1 s to
// 11 s) and then standing (measured from 11 s on); Ctrl+C and Enter then
// start the program afresh at the menu, the page and its sound kept. Last,
// beside the menu, the page of nothing but its blink. A second's settling
// before each measure.
async function wholeBrowser(engine, seconds, windows) {
  const blank = await engine.open('about:blank');
  await pause(1000);
  const atBlank = await medianShare(engine.pid, seconds, windows);
  await blank.close();
  let tab = await open(engine);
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
    await pause(1000);
    const atWaitBlinking = await browserShare(engine.pid, seconds);
    const atWait = await medianShare(engine.pid, seconds, windows);
    await tab.press('Control+c');
    await tab.waitFor(() => document.body.dataset.state === 'ended', null, { timeout: 10000, polling: 20 });
    await tab.press('Enter');
    await waitForText(tab, PROMPT, 10000);
    await pause(1000);
    const atMenu = await medianShare(engine.pid, seconds, windows);
    await tab.close();
    tab = null;
    const floor = await engine.open(pathToFileURL(path.join(__dirname, 'blink_floor.html')).href);
    await pause(1000);
    const atBlinkFloor = await medianShare(engine.pid, seconds, windows);
    await floor.close();
    return { atBlank, atWaitBlinking, atWait, atMenu, atBlinkFloor };
  } finally {
    if (tab) await tab.close();
  }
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

function reportWholeBrowser(name, { atBlank, atWaitBlinking, atWait, atMenu, atBlinkFloor }, limits) {
  const limit = (figure) => (limits ? `at most ${figure} %` : 'reported');
  const over = ({ all, elapsed }) => `median of ${all.length} windows of ${elapsed.toFixed(1)} s`;
  const share = ({ share, all }) => `${share.toFixed(2)} % of a core (${all.map((s) => s.toFixed(2)).join(', ')})`;
  report(`whole ${name} (${atBlank.processes} processes) with a blank page, its floor, ${over(atBlank)}`, share(atBlank), 'reported');
  report(`whole ${name} (${atWaitBlinking.processes} processes) at Quail's key wait after a bell, its first 10 s, the cursor blinking, over ${atWaitBlinking.elapsed.toFixed(1)} s`,
    `${atWaitBlinking.share.toFixed(2)} % of a core`, 'reported');
  report(`whole ${name} (${atWait.processes} processes) at Quail's key wait after a bell, from 11 s on, the cursor standing, ${over(atWait)}`,
    share(atWait), limit(1), !limits || atWait.share <= 1);
  report(`whole ${name} (${atMenu.processes} processes) at the blinking title menu after a bell, ${over(atMenu)}`,
    share(atMenu), limit(3), !limits || atMenu.share <= 3);
  report(`whole ${name} at bench/web/blink_floor.html, a page of nothing but the menu's blink, the floor of any page at the menu, ${over(atBlinkFloor)}`,
    `${share(atBlinkFloor)}; the page's menu is ${(atMenu.share / atBlinkFloor.share).toFixed(2)} times that`, 'reported');
}

async function main() {
  if (!onlyCpu) sizes();

  const chromium = await launchEngine('chromium');
  try {
    if (!onlyCpu) await mainThreadFigures(chromium);
    // The same page's processes counted from /proc, in the same Chromium.
    if (chromium.pid === undefined) report('whole Chromium at a key wait and at the menu', 'not measured: its process not found', '1 %, 3 %', false);
    else reportWholeBrowser('Chromium', await wholeBrowser(chromium, 10, WINDOWS), true);
  } finally {
    await chromium.close();
  }

  // Firefox ESR, the other engine the tests play in, beside it.
  const firefox = await launchEngine('firefox');
  try {
    reportWholeBrowser('Firefox', await wholeBrowser(firefox, 10, WINDOWS), false);
  } finally {
    await firefox.close();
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
