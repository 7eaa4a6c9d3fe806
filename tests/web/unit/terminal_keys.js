// What the terminal edition's own sources say of its keys, for the tests
// of the page's key map.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..', '..');

// The extended keys that Ctrl changes, as the terminal edition decodes
// them: key_decoder.cpp's table of plain and Ctrl scan codes, read with
// keys.h's values, by the browser's key names. [{ key, code }], code in the
// page's form (256 plus the scan code).
function terminalCtrlKeys() {
  const console = path.join(ROOT, 'src', 'console');
  const scan = {};
  const keys = fs.readFileSync(path.join(console, 'keys.h'), 'utf8');
  for (const [, name, value] of keys.matchAll(/\b(k\w+) = (\d+)/g)) scan[name] = Number(value);
  const decoder = fs.readFileSync(path.join(console, 'key_decoder.cpp'), 'utf8');
  const browserName = { kLeft: 'ArrowLeft', kRight: 'ArrowRight', kUp: 'ArrowUp', kDown: 'ArrowDown', kHome: 'Home', kEnd: 'End', kPageUp: 'PageUp', kPageDown: 'PageDown' };
  const pairs = [...decoder.matchAll(/\{scan::(k\w+), scan::(kCtrl\w+)\}/g)];
  assert.ok(pairs.length >= 4, 'the terminal\'s table of Ctrl keys is found');
  return pairs.map(([, plain, withCtrl]) => ({ key: browserName[plain], code: 256 + scan[withCtrl] }));
}

module.exports = { terminalCtrlKeys, ROOT };
