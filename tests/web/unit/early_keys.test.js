// The keys typed before the program's first screen, in the page's early
// queue, against the program's own queue that takes them over.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { load } = require('./load');
const { ROOT } = require('./terminal_keys');

const { kalEarlyKeys } = load('early_keys');
const { SIZE, add } = kalEarlyKeys;
const BREAK = 3;
const keys = (count, from = 40) => Array.from({ length: count }, (_, i) => from + (i % 80));

test('keys typed before the first screen are kept in order up to the queue\'s size, typed at once or one by one', () => {
  const cases = [
    ['fewer than fill it', keys(5)],
    ['exactly as many', keys(SIZE)],
    ['more than it holds', keys(SIZE + 7)],
    ['twice as many', keys(2 * SIZE)],
  ];
  for (const [what, typed] of cases) {
    const kept = typed.slice(0, SIZE);
    assert.deepEqual(add([], typed), kept, `${what}, at once`);
    assert.deepEqual(typed.reduce((queue, code) => add(queue, [code]), []), kept, `${what}, one by one`);
  }
});

test('Ctrl+C drops the keys before it, full queue or not, and is kept with those after it', () => {
  const cases = [
    [[49, 50], [BREAK, 51], [BREAK, 51]],
    [keys(SIZE + 3), [BREAK], [BREAK]],
    [[], [49, BREAK, 50, BREAK], [BREAK]],
  ];
  for (const [queue, typed, kept] of cases) assert.deepEqual(add(queue, typed), kept, JSON.stringify(typed));
  assert.deepEqual(add(keys(SIZE), [BREAK, ...keys(SIZE)]), [BREAK, ...keys(SIZE - 1)]);
});

// The program's queue takes the early keys at once: with one more than it
// holds, its first drop rings its bell, as a key into a full queue does
// later, and no key it could have held is lost.
test('the early queue holds one key more than the program\'s queue', () => {
  const header = fs.readFileSync(path.join(ROOT, 'src', 'console', 'key_queue.h'), 'utf8');
  const capacity = /kCapacity = (\d+);/.exec(header);
  assert.ok(capacity, 'the program\'s queue names its capacity');
  assert.equal(SIZE, Number(capacity[1]) + 1);
});
