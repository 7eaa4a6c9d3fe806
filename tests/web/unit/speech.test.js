// What a screen reader is told after the program draws: the words of the
// rows that changed, the blinking prompt once, not the echo of typed keys.
'use strict';
const assert = require('assert/strict');
const { test } = require('node:test');
const { load } = require('./load');

const { kalSpeech } = load('row_change', 'speech');
const ROWS = 25;
const row = (text) => text.padEnd(80);
const blankScreen = () => Array.from({ length: ROWS }, () => row(''));
// The rows written, by their number from 1: { 5: 'TEXT' } writes row 5.
const writes = (rows) => {
  const written = [];
  for (const [number, text] of Object.entries(rows)) written[number - 1] = row(text);
  return written;
};
const AT_HOME = { row: 1, column: 1 };

// A screen drawn as `steps` say, each [rows written, typed keys, cursor]:
// what is said after each look.
function heard(steps, rows = blankScreen()) {
  let memory = kalSpeech.remember(rows);
  return steps.map(([written, typed = 0, cursor = AT_HOME]) => {
    const look = kalSpeech.look(memory, writes(written), cursor, typed);
    memory = look.memory;
    return look.say;
  });
}

test('a row\'s words are said without its padding or the asterisk frame, and rows of nothing else not at all', () => {
  const cases = [
    ['  THE EXODUS GAME  ', 'THE EXODUS GAME'],
    ['1  NOAH\'S ARK      6  DANIEL', '1 NOAH\'S ARK 6 DANIEL'],
    ['** WELCOME TO MANNA **', 'WELCOME TO MANNA'],
    ['**', ''], ['*'.repeat(80), ''], ['** **', ''], ['', ''],
    ['**YOU WIN**', '**YOU WIN**'], ['? 3*4', '? 3*4'],
  ];
  for (const [text, words] of cases) assert.equal(kalSpeech.wordsOf(row(text)), words, text);
});

test('the rows written say their news from the top, a line each, once the rows stand as they were not', () => {
  assert.deepEqual(heard([[{ 3: 'ARE YOU READY', 1: 'QUAIL' }]]), ['QUAIL\nARE YOU READY']);
  assert.deepEqual(heard([[{ 2: '*'.repeat(80), 4: '' }]]), ['']);
});

// The menu's prompt blinks: shown, blanked, shown again. It is said once,
// until other news comes, after which it is news again.
test('words that come back on a row as they were said are said once', () => {
  const prompt = 'INPUT GAME CHOICE NUMBER';
  assert.deepEqual(
    heard([[{ 19: prompt }], [{ 19: '' }], [{ 19: prompt }], [{ 19: '' }], [{ 5: 'TOO FEW' }], [{ 19: prompt }]]),
    [prompt, '', '', '', 'TOO FEW', prompt],
  );
});

test('a row the program writes again with the same text says nothing', () => {
  const answer = 'YOUR GUESS OF 81 MEMBERS WAS TOO FEW';
  assert.deepEqual(heard([[{ 7: answer }], [{ 7: answer }]]), [answer, '']);
  const memory = kalSpeech.look(kalSpeech.remember(blankScreen()), writes({ 7: answer }), AT_HOME, 0).memory;
  assert.equal(kalSpeech.hasNews(memory, writes({ 7: answer })), false);
});

// The line editor's prompt is "? " on row 10; each step types keys and the
// row shows their echo (or not), the cursor after it.
test('the echo of typed keys next to the cursor is left to the reader\'s own echo', () => {
  const asked = [{ 10: '? ' }, 0, { row: 10, column: 3 }];
  const cases = [
    ['a digit typed, echoed', [{ 10: '? 8' }, 1, { row: 10, column: 4 }], ''],
    ['two typed, echoed', [{ 10: '? 81' }, 2, { row: 10, column: 5 }], ''],
    ['no key typed', [{ 10: '? 8' }, 0, { row: 10, column: 4 }], '? 8'],
    ['more changed than typed', [{ 10: '? 812' }, 1, { row: 10, column: 6 }], '? 812'],
    ['away from the cursor', [{ 10: '? 8' }, 1, { row: 10, column: 40 }], '? 8'],
    ['after the cursor', [{ 10: '? 8' }, 1, { row: 10, column: 1 }], '? 8'],
    ['on another row', [{ 10: '? 8' }, 1, { row: 11, column: 4 }], '? 8'],
  ];
  for (const [what, step, said] of cases) assert.deepEqual(heard([asked, step]), ['?', said], what);
  // A digit and a Backspace, each echoed; the words an echo left, blanked
  // and written again, are no news either.
  const typed = [{ 10: '? 8' }, 1, { row: 10, column: 4 }];
  assert.deepEqual(heard([asked, typed, [{ 10: '? ' }, 1, { row: 10, column: 3 }]]), ['?', '', '']);
  assert.deepEqual(heard([asked, typed, [{ 10: '' }], [{ 10: '? 8' }]]), ['?', '', '', '']);
});

test('news is any row written whose words were not said; a row gone blank or words said are not', () => {
  const shown = kalSpeech.look(kalSpeech.remember(blankScreen()), writes({ 19: 'PROMPT' }), AT_HOME, 0).memory;
  const memory = kalSpeech.look(shown, writes({ 19: '' }), AT_HOME, 0).memory;
  const cases = [
    [{ 19: '' }, false], [{ 19: 'PROMPT' }, false], [{ 2: '**' }, false], [{}, false],
    [{ 19: 'OTHER' }, true], [{ 3: 'NEW', 19: '' }, true],
  ];
  for (const [written, news] of cases) assert.equal(kalSpeech.hasNews(memory, writes(written)), news, JSON.stringify(written));
});

test('Alt+R\'s whole screen is every row with words, a line each', () => {
  const rows = blankScreen();
  rows[0] = row('**********');
  rows[1] = row('**   KALVENTORIUMSPLENDAX   **');
  rows[18] = row('INPUT GAME CHOICE NUMBER ?');
  assert.equal(kalSpeech.wholeScreen(rows), 'KALVENTORIUMSPLENDAX\nINPUT GAME CHOICE NUMBER ?');
});
