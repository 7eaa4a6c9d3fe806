// Opens the built page in Debian's Chromium through playwright-core, for the
// tests, the benchmark and the screenshot tool alike.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
// The page `make web` builds; KAL_WEB_PAGE names another.
const PAGE = process.env.KAL_WEB_PAGE || path.join(ROOT, 'build-web', 'kalventoriumsplendax.html');

// Chromium from PATH (Debian's /usr/bin/chromium here), or CHROMIUM.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return '/usr/bin/chromium';
}

// A headless Chromium with a profile of its own, kept off the network: this
// machine refuses its background connections, and the page needs none.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kal-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: { width: 1280, height: 720 },
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    ],
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

const pageUrl = (file = PAGE) => pathToFileURL(file).href;

module.exports = { launch, pageUrl, PAGE, ROOT };
