// What a screen reader is told after the program draws: the words of the
// rows written, an answer each time, the blinking prompt once, not the
// echo of typed keys.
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

// The rows as Church growth writes them: the guess asked on row 22 (the
// line editor's "? " at column 57), the answer on row 23 and, before the
// new members, the growth message on row 21, the cursor after it.
const ASK = 'GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS          ';
const FEW = 'YOUR GUESS OF 1 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER       ';
const GROWING = 'THE CHURCH IS PRESENTLY ADDING NEW MEMBERS                                ';
const asked = [{ 22: ASK + '? ' }, 0, { row: 22, column: 59 }];
const typedOne = [{ 22: ASK + '? 1' }, 1, { row: 22, column: 60 }];
const answered = [{ 21: GROWING, 23: FEW }, 1, { row: 21, column: 75 }];
// The question asked again leaves the last guess standing after its "? ".
const askedAgain = [{ 5: '**  ^', 22: ASK + '? 1' }, 0, { row: 22, column: 59 }];
const words = (text) => kalSpeech.wordsOf(row(text));

test('a row written again with its text is said again once a key was typed since; words that come back are said once', () => {
  const prompt = 'INPUT GAME CHOICE NUMBER';
  const question = ' '.repeat(26) + 'DO YOU WANT TO PLAY AGAIN?';
  const cases = [
    // The menu's prompt blinks on after the key that chooses a game, before
    // the game's screen.
    ['the menu\'s blink after a key', [[{ 19: prompt }], [{ 19: '' }, 1, { row: 20, column: 1 }], [{ 19: prompt }], [{ 19: '' }], [{ 19: prompt }]],
      [prompt, '', '', '', '']],
    ['the play-again question\'s blink', [[{ 23: question }], [{ 23: '' }], [{ 23: question }], [{ 23: question }]],
      [words(question), '', '', '']],
    // Church growth: a guess of 1, answered; the same guess again gets the
    // same answer over the same rows, said again.
    ['the same answer twice', [asked, typedOne, answered, askedAgain, typedOne, answered],
      [words(ASK + '?'), '', `${words(GROWING)}\n${words(FEW)}`, `^\n${words(ASK + '? 1')}`, '', `${words(GROWING)}\n${words(FEW)}`]],
    ['the same answer twice, the key and Enter in one look', [asked, typedOne, answered, askedAgain, [{ 22: ASK + '? 1', 21: GROWING, 23: FEW }, 2, { row: 21, column: 75 }]],
      [words(ASK + '?'), '', `${words(GROWING)}\n${words(FEW)}`, `^\n${words(ASK + '? 1')}`, `${words(GROWING)}\n${words(ASK + '? 1')}\n${words(FEW)}`]],
    // A row the program writes again by itself, no key typed, says nothing.
    ['a row written again without a key', [[{ 7: 'TOO FEW', 3: 'X' }], [{ 7: 'TOO FEW' }], [{ 7: 'TOO FEW' }]], ['X\nTOO FEW', '', '']],
  ];
  for (const [what, steps, said] of cases) assert.deepEqual(heard(steps), said, what);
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
  // A digit and a Backspace, each echoed, or a Left that writes the row
  // as it was; the words an echo left, blanked and written again, are no
  // news either.
  const typed = [{ 10: '? 8' }, 1, { row: 10, column: 4 }];
  assert.deepEqual(heard([asked, typed, [{ 10: '? ' }, 1, { row: 10, column: 3 }]]), ['?', '', '']);
  assert.deepEqual(heard([asked, typed, [{ 10: '? 8' }, 1, { row: 10, column: 3 }]]), ['?', '', '']);
  assert.deepEqual(heard([asked, typed, [{ 10: '' }], [{ 10: '? 8' }]]), ['?', '', '', '']);
});

test('news is any row written whose words were not said, or written again after a key; a row gone blank or words said are not', () => {
  const shown = kalSpeech.look(kalSpeech.remember(blankScreen()), writes({ 19: 'PROMPT' }), AT_HOME, 0).memory;
  const memory = kalSpeech.look(shown, writes({ 19: '' }), AT_HOME, 0).memory;
  const cases = [
    [{ 19: '' }, 0, false], [{ 19: 'PROMPT' }, 0, false], [{ 2: '**' }, 0, false], [{}, 0, false],
    [{ 19: 'OTHER' }, 0, true], [{ 3: 'NEW', 19: '' }, 0, true], [{ 19: 'PROMPT' }, 1, false],
  ];
  for (const [written, typed, news] of cases) {
    assert.equal(kalSpeech.hasNews(memory, writes(written), AT_HOME, typed), news, JSON.stringify([written, typed]));
  }
  // Written again as it stands: news after a key only.
  assert.equal(kalSpeech.hasNews(shown, writes({ 19: 'PROMPT' }), AT_HOME, 0), false);
  assert.equal(kalSpeech.hasNews(shown, writes({ 19: 'PROMPT' }), AT_HOME, 1), true);
});

test('Alt+R\'s whole screen is every row with words, a line each', () => {
  const rows = blankScreen();
  rows[0] = row('**********');
  rows[1] = row('**   KALVENTORIUMSPLENDAX   **');
  rows[18] = row('INPUT GAME CHOICE NUMBER ?');
  assert.equal(kalSpeech.wholeScreen(rows), 'KALVENTORIUMSPLENDAX\nINPUT GAME CHOICE NUMBER ?');
});
