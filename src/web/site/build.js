// Writes the site: beside the one file, a folder a static web server
// serves as it is, from which a phone or a tablet can add the game to its
// home screen and play it offline. In it:
//   index.html            the same page, its head given the site's tags
//                         (head.html: the manifest, the icons, the tags by
//                         which a home-screen page opens without the
//                         browser's bars, and the worker's registration)
//   manifest.webmanifest  the game as an app: full screen, held sideways
//   icon.svg, icon-192.png, icon-512.png
//   sw.js                 the worker that keeps them all (see sw.js)
// The one file is left as it is: opened from disk it has no use for any
// of these, and would only fail to find them.
// Usage: node build.js PAGE.html SITE_DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const icon = require('./icon');

const [pagePath, site] = process.argv.slice(2);
if (!pagePath || !site) {
  console.error('usage: node build.js PAGE.html SITE_DIR');
  process.exit(2);
}
const read = (name) => fs.readFileSync(path.join(__dirname, name), 'utf8');

// The site's own tags in place of the page's empty icon, or else at the end
// of its head.
function siteHead(page) {
  const tags = read('head.html').trimEnd();
  const emptyIcon = '<link rel="icon" href="data:,">';
  if (page.includes(emptyIcon)) return page.replace(emptyIcon, () => tags);
  if (!page.includes('</head>')) throw new Error(`${pagePath} has no </head> to put the site's tags in`);
  return page.replace('</head>', () => tags + '\n</head>');
}

const files = {
  'index.html': siteHead(fs.readFileSync(pagePath, 'utf8')),
  'manifest.webmanifest': read('manifest.webmanifest'),
  'icon.svg': icon.svg(),
  'icon-192.png': icon.png(192),
  'icon-512.png': icon.png(512),
};
// The worker keeps the folder's address ("./") as well as index.html: it
// is the address a player opens, and the manifest's start.
const kept = ['./', ...Object.keys(files)];
const hash = crypto.createHash('sha256');
for (const [name, content] of Object.entries(files)) hash.update(name).update('\0').update(content).update('\0');
const version = hash.digest('hex').slice(0, 16);
files['sw.js'] = `const VERSION = '${version}';\nconst FILES = ${JSON.stringify(kept)};\n` + read('sw.js');

// Written into a fresh folder beside it, then put in its place, so that a
// server serving the folder never sees half a site, nor files of an
// older build.
const staging = `${site}.new`;
fs.rmSync(staging, { recursive: true, force: true });
fs.mkdirSync(staging, { recursive: true });
for (const [name, content] of Object.entries(files)) fs.writeFileSync(path.join(staging, name), content);
fs.rmSync(site, { recursive: true, force: true });
fs.renameSync(staging, site);
