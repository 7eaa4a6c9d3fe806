// The browser's keydown events against the keys the terminal edition
// produces for the same key presses.
'use strict';
const assert = require('assert/strict');
const { test } = require('node:test');
const { load } = require('./load');
const { terminalCtrlKeys } = require('./terminal_keys');

const { kalKeys } = load('keymap');

const EXT = kalKeys.EXTENDED;
const event = (key, extra = {}) => ({ key, code: '', ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...extra });

test('each key press becomes the terminal edition\'s key', () => {
  const cases = [
    [event('a'), 97], [event('A', { shiftKey: true }), 65], [event(' '), 32], [event('~'), 126],
    [event('Enter'), 13], [event('Enter', { code: 'NumpadEnter' }), 13], [event('Escape'), 27],
    [event('Backspace'), 8], [event('Tab'), 9], [event('Tab', { shiftKey: true }), EXT + 0],
    [event('ArrowUp'), EXT + 72], [event('ArrowDown'), EXT + 80], [event('ArrowLeft'), EXT + 75],
    [event('ArrowRight'), EXT + 77], [event('Home'), EXT + 71], [event('End'), EXT + 79],
    [event('PageUp'), EXT + 73], [event('PageDown'), EXT + 81], [event('Insert'), EXT + 82],
    [event('Delete'), EXT + 83], [event('F1'), EXT + 59], [event('F10'), EXT + 68],
    [event('F11'), EXT + 133], [event('F12'), EXT + 134],
    [event('ArrowLeft', { ctrlKey: true }), EXT + 115], [event('ArrowRight', { ctrlKey: true }), EXT + 116],
    [event('End', { ctrlKey: true }), EXT + 117], [event('c', { ctrlKey: true }), 3],
    // The keypad: digits with Num Lock on, cursor keys with it off.
    [event('7', { code: 'Numpad7' }), 55], [event('Home', { code: 'Numpad7' }), EXT + 71],
    [event('ArrowUp', { code: 'Numpad8' }), EXT + 72], [event('.', { code: 'NumpadDecimal' }), 46],
    [event('Clear', { code: 'Numpad5' }), EXT + 0],
    // AltGr types its character.
    [event('@', { ctrlKey: true, altKey: true }), 64],
    // Letters and digits of a layout that is not Latin type the US key of
    // their place; ASCII stays as the layout types it.
    [event('н', { code: 'KeyY' }), 121], [event('Н', { code: 'KeyY', shiftKey: true }), 89],
    [event('ς', { code: 'KeyW' }), 119], [event('ש', { code: 'KeyA' }), 97],
    [event('с', { code: 'KeyC', ctrlKey: true }), 3], [event('é', { code: 'Digit2' }), 50],
    [event('&', { code: 'Digit1' }), 38], [event('a', { code: 'KeyQ' }), 97], [event('ß', { code: 'Minus' }), undefined],
  ];
  for (const [e, code] of cases) assert.equal(kalKeys.fromEvent(e)?.code, code, JSON.stringify(e));
});

test('Ctrl with the cursor keys gives what the terminal edition decodes, but for the tabs\' Ctrl+Page Up and Down', () => {
  const keys = terminalCtrlKeys();
  assert.deepEqual(keys.map(({ key }) => key).sort(), ['ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'End', 'Home', 'PageDown', 'PageUp']);
  for (const { key, code } of keys) {
    const browserKeeps = key === 'PageUp' || key === 'PageDown';
    assert.equal(kalKeys.fromEvent(event(key, { ctrlKey: true }))?.code, browserKeeps ? undefined : code, key);
  }
});

test('the browser keeps its shortcuts, reload, full screen and developer tools', () => {
  const left = [
    event('r', { ctrlKey: true }), event('v', { ctrlKey: true }), event('PageUp', { ctrlKey: true }),
    event('f', { altKey: true }), event('a', { metaKey: true }), event('é'), event('Dead'), event('Shift'),
  ];
  for (const e of left) assert.equal(kalKeys.fromEvent(e), null, JSON.stringify(e));
  for (const key of ['F5', 'F11', 'F12']) assert.equal(kalKeys.fromEvent(event(key)).prevent, false, key);
  for (const key of ['F1', 'Tab', 'Backspace', 'a']) assert.equal(kalKeys.fromEvent(event(key)).prevent, true, key);
});

// The program prints only ASCII: a character of another script whose key
// has no US letter or digit is no key of the program's, not another key.
test('a character outside ASCII on a key with no US letter or digit is ignored', () => {
  const cases = [
    ['ü', 'BracketLeft'], ['Ü', 'BracketLeft', { shiftKey: true }], ['ö', 'Semicolon'], ['ä', 'Quote'],
    ['ç', 'Backslash'], ['µ', 'IntlBackslash'], ['§', 'Backquote'], ['ё', 'Backquote'], ['ю', 'Period'],
    ['é', 'Slash', { ctrlKey: true }], ['😀', ''], ['é', ''],
  ];
  for (const [key, code, extra] of cases) {
    assert.equal(kalKeys.fromEvent(event(key, { code, ...extra })), null, `${key} on ${code}`);
  }
});

test('a pasted text types its characters, a line end as one Enter', () => {
  assert.deepEqual(kalKeys.fromText('1 a\r\n2\n\t€'), [49, 32, 97, 13, 50, 13, 9]);
});
