// The site `make web` writes beside the one file, and `make serve`, which
// offers it to the phones and tablets nearby: what it serves and refuses,
// the addresses it prints, Ctrl+C; the site installable in Chromium,
// playing there and in Firefox with the server gone after one visit, and
// a new build reaching a player who has it; the one file opened from disk
// asking for nothing. Run by run.sh, which builds the site beside
// KAL_WEB_PAGE.
'use strict';
const assert = require('assert/strict');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { test } = require('node:test');
const { launchEngine, pageUrl, PAGE, ROOT } = require('./browser');
const { waitForText } = require('./script');

const BUILD = path.dirname(PAGE);
const SITE = path.join(BUILD, 'site');
const SHORT = 20000;

// A server started as from a terminal (a process group of its own, which
// Ctrl+C reaches as a whole), once it says it serves: { port, output(),
// stop() }, stop() being Ctrl+C and giving how it ended.
async function startServer(command, args) {
  const env = { ...process.env };
  for (const name of ['MAKEFLAGS', 'MFLAGS', 'MAKELEVEL']) delete env[name];
  const child = spawn(command, args, { detached: true, env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  let errors = '';
  child.stdout.on('data', (data) => { output += data; });
  child.stderr.on('data', (data) => { errors += data; });
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const started = Date.now();
  while (!output.includes('Ctrl+C stops it.')) {
    const early = await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 50))]);
    if (early) assert.fail(`${command} ended before serving (${JSON.stringify(early)}): ${output}${errors}`);
    if (Date.now() - started > SHORT) assert.fail(`${command} did not start: ${output}${errors}`);
  }
  const port = Number(/http:\/\/127\.0\.0\.1:(\d+)\//.exec(output)[1]);
  let stopping;
  const stop = () => {
    if (!stopping) {
      process.kill(-child.pid, 'SIGINT');
      stopping = ended.then((end) => ({ ...end, output, errors }));
    }
    return stopping;
  };
  return { port, output: () => output, stop };
}

// `make serve` of the site run.sh built, on a free port.
const makeServe = () => startServer('make', ['-s', '-C', ROOT, 'serve', `WEB_BUILD=${BUILD}`, 'PORT=0']);

// The status line of a request sent as it is written, which fetch() would
// tidy first (a path with "..", say).
function rawRequest(port, request) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.end(request));
    let answer = '';
    socket.on('data', (data) => { answer += data; });
    socket.on('end', () => resolve(answer.split('\r\n')[0]));
    socket.on('error', reject);
  });
}

// A new page at `url` in a browser of launchEngine's, whose uncaught
// errors, errors in its console and failed requests are kept in `errors`
// from its first script on. Playwright's and Puppeteer's pages name these
// events alike.
async function watchedPage(browser, url) {
  const tab = await browser.open('about:blank');
  const errors = [];
  tab.page.on('pageerror', (error) => errors.push(error.message));
  tab.page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  tab.page.on('requestfailed', (request) => errors.push(`${request.url()} failed`));
  await tab.page.goto(url);
  return { tab, errors };
}

// The menu, then the first keys of the quail game: the page plays.
async function playsFirstKeys(tab) {
  await waitForText(tab, 'INPUT GAME CHOICE NUMBER', SHORT);
  await tab.press('3');
  await waitForText(tab, 'ARE YOU READY TO BEGIN GAME?', SHORT);
  await tab.press('y');
  await waitForText(tab, 'HORIZONAL? (A-Z)', SHORT);
}

test('make serve serves the site alone, read-only, to every address of this computer, until Ctrl+C', async () => {
  const server = await makeServe();
  try {
    // Every IPv4 address of the machine but its loopback, as Node lists
    // them, each with the port; the computer's own address besides.
    const machine = Object.values(os.networkInterfaces()).flat()
      .filter((a) => a.family === 'IPv4' && !a.internal).map((a) => `http://${a.address}:${server.port}/`);
    const printed = server.output().split('\n').filter((line) => line.startsWith('  http://')).map((line) => line.trim());
    assert.deepEqual(new Set(printed), new Set(machine), server.output());
    assert.match(server.output(), new RegExp(`On this computer: http://127\\.0\\.0\\.1:${server.port}/`));
    let qrencode = true;
    try { execFileSync('sh', ['-c', 'command -v qrencode'], { stdio: 'ignore' }); } catch { qrencode = false; }
    if (printed.length && qrencode) assert.match(server.output(), /█{20,}/, 'a QR code of the first address');

    const index = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
    for (const url of [`http://127.0.0.1:${server.port}/`, ...printed]) {
      const answer = await fetch(url);
      assert.equal(answer.status, 200, url);
      assert.equal(await answer.text(), index, url);
    }
    const manifest = await fetch(`http://127.0.0.1:${server.port}/manifest.webmanifest`);
    assert.equal(manifest.headers.get('content-type'), 'application/manifest+json');

    // The one file stands just outside the folder: no way up reaches it.
    assert.ok(fs.existsSync(PAGE));
    for (const up of ['/../kalventoriumsplendax.html', '/%2e%2e/kalventoriumsplendax.html', '/..%2fkalventoriumsplendax.html', '/site/../../kalventoriumsplendax.html']) {
      assert.match(await rawRequest(server.port, `GET ${up} HTTP/1.0\r\n\r\n`), /^HTTP\/1\.[01] 404 /, up);
    }
    // Nothing is written or changed.
    for (const [method, target] of [['PUT', '/written.html'], ['POST', '/index.html'], ['DELETE', '/index.html']]) {
      const answer = await fetch(`http://127.0.0.1:${server.port}${target}`, { method, body: method === 'DELETE' ? undefined : 'x' });
      assert.equal(answer.status, 501, `${method} ${target}`);
    }
    assert.ok(!fs.existsSync(path.join(SITE, 'written.html')));
    assert.equal(fs.readFileSync(path.join(SITE, 'index.html'), 'utf8'), index);
  } finally {
    const end = await server.stop();
    // make dies of the Ctrl+C as a program should; the server says so and
    // leaves no Python traceback, nor make any complaint.
    assert.ok(end.signal === 'SIGINT' || end.code === 0, JSON.stringify(end));
    assert.match(end.output, /Stopped\.\n$/);
    assert.equal(end.errors.replace(/^.*"(GET|PUT|POST|DELETE) .*\n|^.*code \d+, message .*\n/gm, ''), '');
    await assert.rejects(fetch(`http://127.0.0.1:${server.port}/`), 'the port is closed');
  }
});

for (const engine of ['chromium', 'firefox']) {
  test(`the site plays offline in ${engine} after one visit${engine === 'chromium' ? ', and is installable' : ''}`, async () => {
    const server = await makeServe();
    const browser = await launchEngine(engine);
    try {
      const { tab, errors } = await watchedPage(browser, `http://127.0.0.1:${server.port}/`);
      await waitForText(tab, 'INPUT GAME CHOICE NUMBER', SHORT);
      await tab.waitFor(() => navigator.serviceWorker.controller, null, { timeout: SHORT });

      if (engine === 'chromium') {
        const cdp = await tab.page.context().newCDPSession(tab.page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifestErrors, []);
        const manifest = JSON.parse(data);
        assert.equal(manifest.display, 'fullscreen');
        assert.equal(manifest.orientation, 'landscape');
      }

      // The server stopped (and in Chromium the network gone): the page
      // opens from what the worker kept, and plays.
      await server.stop();
      if (engine === 'chromium') await tab.page.context().setOffline(true);
      await tab.page.reload();
      await playsFirstKeys(tab);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await server.stop();
    }
  });
}

test('the site: the same page with the tags of a home-screen app, and icons of the sizes it names', () => {
  const page = fs.readFileSync(PAGE, 'utf8');
  const index = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const [head, body] = index.split('</head>');
  assert.equal(body, page.split('</head>')[1], 'the page after its head');
  for (const tag of ['<link rel="manifest" href="manifest.webmanifest">', '<meta name="apple-mobile-web-app-capable" content="yes">',
    '<meta name="mobile-web-app-capable" content="yes">', '<link rel="apple-touch-icon" href="icon-192.png">', '<meta name="theme-color"']) {
    assert.ok(head.includes(tag), tag);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
  assert.ok(manifest.icons.some((icon) => icon.type === 'image/png' && parseInt(icon.sizes, 10) >= 144));
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
    const png = fs.readFileSync(path.join(SITE, icon.src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
});

test('a new build reaches a player who has the site: a new worker and store, the old one dropped', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kal-site-'));
  const site = path.join(dir, 'site');
  const build = (mark) => {
    const page = fs.readFileSync(PAGE, 'utf8').replace('</body>', () => `<p id="build">${mark}</p>\n</body>`);
    fs.writeFileSync(path.join(dir, 'page.html'), page);
    execFileSync('node', [path.join(ROOT, 'src', 'web', 'site', 'build.js'), path.join(dir, 'page.html'), site]);
    return fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  };
  const first = build('first');
  const server = await startServer('python3', [path.join(ROOT, 'tools', 'serve.py'), site, '0']);
  const browser = await launchEngine('chromium');
  try {
    const { tab, errors } = await watchedPage(browser, `http://127.0.0.1:${server.port}/`);
    await tab.waitFor(() => navigator.serviceWorker.controller, null, { timeout: SHORT });
    const stores = () => tab.evaluate(() => caches.keys());
    const [firstStore] = await stores();
    // The same page again leaves the worker as it was: nothing to fetch.
    assert.equal(build('first'), first);
    assert.notEqual(build('second'), first);
    // The server's dates are whole seconds: a build some seconds later, as
    // a real one is, and not an unchanged file to the browser's question.
    const later = new Date(Date.now() + 5000);
    for (const file of fs.readdirSync(site)) fs.utimesSync(path.join(site, file), later, later);
    // The next visit finds the new worker, which keeps the new build and
    // drops the old; the one after plays it.
    await tab.page.reload();
    const started = Date.now();
    for (let names = []; names.length !== 1 || names[0] === firstStore; names = await stores()) {
      assert.ok(Date.now() - started < SHORT, `the stores stay ${names}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await tab.page.reload();
    await waitForText(tab, 'INPUT GAME CHOICE NUMBER', SHORT);
    assert.equal(await tab.evaluate(() => document.getElementById('build').textContent), 'second');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the one file, opened from disk, asks for nothing: no error in its console, no failed request', async () => {
  const browser = await launchEngine('chromium');
  try {
    const { tab, errors } = await watchedPage(browser, pageUrl());
    await playsFirstKeys(tab);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
