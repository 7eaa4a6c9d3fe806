// The page's pure parts for the tests, loaded as the page loads them: each
// script defines a global, kalSomething, which may use those of the scripts
// before it. They run here where the page's world is missing (no window,
// no document, no timers, no clock), so that a part which reached for any
// of it fails its tests.
'use strict';
const fs = require('fs');
const path = require('path');

const WEB = path.join(__dirname, '..', '..', '..', 'src', 'web');
const ABSENT = [
  'window', 'document', 'navigator', 'localStorage', 'performance', 'Module',
  'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'requestAnimationFrame', 'queueMicrotask',
];

// The globals the scripts `names` (src/web/NAME.js, in this order) define.
function load(...names) {
  const sources = names.map((name) => fs.readFileSync(path.join(WEB, `${name}.js`), 'utf8'));
  const globals = sources.flatMap((source) => [...source.matchAll(/^var (kal\w+) =/gm)].map((match) => match[1]));
  const run = new Function(...ABSENT, `${sources.join('\n')}\nreturn { ${globals.join(', ')} };`);
  return run();
}

module.exports = { load, WEB };
