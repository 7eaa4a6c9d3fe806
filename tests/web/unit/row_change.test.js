// The stretch of a row a change rewrites, so that the rest of the row, and
// a selection on it, stays as it was.
'use strict';
const assert = require('assert/strict');
const { test } = require('node:test');
const { load } = require('./load');

const { kalRowChange } = load('row_change');

test('a change rewrites only what lies between the row\'s kept start and kept end', () => {
  const cases = [
    // [before, after, rewritten: [start, old end, new end] or null]
    ['INPUT GAME', 'INPUT GAME', null],
    ['INPUT GAME', '          ', [0, 10, 10]],
    ['? 8       ', '? 81      ', [3, 4, 4]],
    ['? 81      ', '? 8       ', [3, 4, 4]],
    ['AB', 'AXB', [1, 1, 2]],
    ['AXB', 'AB', [1, 2, 1]],
    ['aaa', 'aa', [2, 3, 2]],
    ['', 'NEW', [0, 0, 3]],
    ['x', 'y', [0, 1, 1]],
  ];
  for (const [before, after, rewritten] of cases) {
    const change = kalRowChange.stretch(before, after);
    assert.deepEqual(change && [change.start, change.oldEnd, change.newEnd], rewritten, `${before} to ${after}`);
    if (change) {
      const applied = before.slice(0, change.start) + after.slice(change.start, change.newEnd) + before.slice(change.oldEnd);
      assert.equal(applied, after, `${before} to ${after}`);
    }
  }
});
