// The browser edition's figures beside their limits: the page's size, its
// start, the echo of a key, the processor time it takes while it waits, and
// the menu's blink. A report, not a test: it prints every figure and exits
// with 1 when one breaks its limit. Usage: node bench.js [PAGE]
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const { launch, pageUrl, PAGE } = require('../../tests/web/browser');
const { waitForText } = require('../../tests/web/script');

const page = process.argv[2] || PAGE;
const PROMPT = 'INPUT GAME CHOICE NUMBER';
const results = [];
function report(figure, measured, limit, ok) {
  results.push({ figure, measured, limit, ok });
  console.log(`${ok ? '  ' : '!!'} ${figure}: ${measured} (limit: ${limit})`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.ceil((p / 100) * values.length) - 1];

// Records in the page, from its first script on, the moments the screen
// shows the menu's prompt, and a keydown's time beside the next change of
// the screen's text.
function instrument() {
  window.bench = { prompts: [], keys: [], echoes: [] };
  document.addEventListener('keydown', (e) => window.bench.keys.push(e.timeStamp), true);
  new MutationObserver(() => {
    const now = performance.now();
    const screen = document.getElementById('screen');
    if (!screen) return;
    window.bench.echoes.push(now);
    if (screen.textContent.split('\n')[18]?.includes('INPUT GAME CHOICE NUMBER')) window.bench.prompts.push(now);
  }).observe(document, { subtree: true, characterData: true, childList: true });
}

async function open(context) {
  const tab = await context.newPage();
  await tab.addInitScript(instrument);
  await tab.goto(pageUrl(page));
  await waitForText(tab, PROMPT, 10000);
  return tab;
}

// The renderer's main-thread time over `seconds`, as Chromium counts it.
async function cpuShare(tab, seconds) {
  const client = await tab.context().newCDPSession(tab);
  await client.send('Performance.enable');
  const read = async () =>
    (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await read();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const used = (await read()) - before;
  const elapsed = (Date.now() - start) / 1000;
  await client.detach();
  return { share: (100 * used) / elapsed, elapsed };
}

async function main() {
  const bytes = fs.readFileSync(page);
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  report('page size', `${(bytes.length / 1024).toFixed(1)} KB`, 'at most 300 KB', bytes.length <= 300 * 1024);
  report('page size gzipped (-9)', `${(gzipped / 1024).toFixed(1)} KB`, 'at most 100 KB', gzipped <= 100 * 1024);

  const { context, close } = await launch();
  try {
    // From navigation to the complete title screen: the prompt is its last line.
    const starts = [];
    for (let i = 0; i < 10; ++i) {
      const tab = await open(context);
      starts.push(await tab.evaluate(() => window.bench.prompts[0]));
      await tab.close();
    }
    const start = median(starts);
    report('navigation to the complete title screen, median of 10', `${start.toFixed(1)} ms`, 'at most 500 ms', start <= 500);

    // A keydown to its echo, in the line editor: a digit, then Backspace.
    const editor = await open(context);
    await editor.keyboard.press('2');
    await waitForText(editor, 'INPUT GAME SPEED');
    const delays = [];
    for (let i = 0; i < 300; ++i) {
      await editor.evaluate(() => { window.bench.keys = []; window.bench.echoes = []; });
      await editor.keyboard.press(i % 2 === 0 ? '7' : 'Backspace');
      await editor.waitForFunction(() => window.bench.echoes.length > 0, null, { polling: 'raf' });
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
    const waiting = await open(context);
    await waiting.keyboard.press('3');
    await waitForText(waiting, 'ARE YOU READY TO BEGIN GAME?');
    const atWait = await cpuShare(waiting, 10);
    await waiting.close();
    report(`CPU at Quail's key wait, over ${atWait.elapsed.toFixed(1)} s`, `${atWait.share.toFixed(2)} %`, 'at most 0.5 %', atWait.share <= 0.5);
    const menu = await open(context);
    const atMenu = await cpuShare(menu, 10);
    report(`CPU at the blinking title menu, over ${atMenu.elapsed.toFixed(1)} s`, `${atMenu.share.toFixed(2)} %`, 'at most 2 %', atMenu.share <= 2);
    await menu.waitForFunction(() => window.bench.prompts.length > 100, null, { timeout: 90000, polling: 1000 });
    const prompts = await menu.evaluate(() => window.bench.prompts);
    const blink = prompts[100] - prompts[0];
    const drift = (100 * (blink - 60000)) / 60000;
    report('the menu\'s blink over 100 passes (60,000 units)', `${blink.toFixed(1)} ms, ${drift >= 0 ? '+' : ''}${drift.toFixed(3)} %`,
      'within 0.5 %', Math.abs(drift) <= 0.5);
  } finally {
    await close();
  }
  const broken = results.filter((r) => !r.ok);
  if (broken.length > 0) {
    console.log(`bench-web: ${broken.length} figure(s) broke their limit`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`bench-web: ${error.message}`);
  process.exit(2);
});
