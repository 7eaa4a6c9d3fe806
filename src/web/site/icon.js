// The site's icon: a corner of the game's screen, light grey on black, in
// the PC's blocky letters: a row of the title's asterisks, the program's
// first letters and the prompt's question mark with the cursor after it.
// Drawn here on a grid of 64 x 64 squares, so that the SVG and every PNG
// show the same squares; Node's zlib writes the PNGs, so the build needs
// no image tool.
'use strict';
const zlib = require('zlib');

const GRID = 64;
const BACKGROUND = [0x00, 0x00, 0x00];
const TEXT = [0xc0, 0xc0, 0xc0];

// Each glyph in a cell of 6 x 8 dots, as the PC's text mode draws them: 5
// columns and 7 rows of letter, then the row where the cursor stands.
const GLYPHS = {
  '*': ['.....', '.X.X.', '..X..', 'XXXXX', '..X..', '.X.X.', '.....', '.....'],
  K: ['X...X', 'X..X.', 'X.X..', 'XX...', 'X.X..', 'X..X.', 'X...X', '.....'],
  A: ['.XXX.', 'X...X', 'X...X', 'XXXXX', 'X...X', 'X...X', 'X...X', '.....'],
  L: ['X....', 'X....', 'X....', 'X....', 'X....', 'X....', 'XXXXX', '.....'],
  '?': ['.XXX.', 'X...X', '....X', '...X.', '..X..', '.....', '..X..', '.....'],
  _: ['.....', '.....', '.....', '.....', '.....', '.....', '.....', 'XXXXX'],
  ' ': ['.....', '.....', '.....', '.....', '.....', '.....', '.....', '.....'],
};
const ROWS = ['****', 'KAL', '?_'];
const DOT = 2; // squares of the grid to a dot of a glyph
const CELL_WIDTH = 6 * DOT;
const CELL_HEIGHT = 8 * DOT;

// The lit squares of the grid, as runs along its rows: [{ x, y, width }].
function runs() {
  const lit = Array.from({ length: GRID }, () => new Array(GRID).fill(false));
  const top = (GRID - ROWS.length * CELL_HEIGHT) / 2;
  ROWS.forEach((text, row) => {
    // Each row centred, its last column of spacing left out.
    const left = Math.floor((GRID - (text.length * CELL_WIDTH - DOT)) / 2);
    [...text].forEach((char, column) => {
      GLYPHS[char].forEach((line, dy) => {
        [...line].forEach((dot, dx) => {
          if (dot !== 'X') return;
          for (let y = 0; y < DOT; ++y) {
            for (let x = 0; x < DOT; ++x) {
              lit[top + row * CELL_HEIGHT + dy * DOT + y][left + column * CELL_WIDTH + dx * DOT + x] = true;
            }
          }
        });
      });
    });
  });
  const found = [];
  lit.forEach((line, y) => {
    for (let x = 0; x < GRID; ) {
      if (!line[x]) { ++x; continue; }
      const start = x;
      while (x < GRID && line[x]) ++x;
      found.push({ x: start, y, width: x - start });
    }
  });
  return { lit, runs: found };
}

const hex = (colour) => '#' + colour.map((c) => c.toString(16).padStart(2, '0')).join('');

function svg() {
  const rects = runs().runs.map(({ x, y, width }) => `<rect x="${x}" y="${y}" width="${width}" height="1"/>`).join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${GRID} ${GRID}" shape-rendering="crispEdges">` +
    `<rect width="${GRID}" height="${GRID}" fill="${hex(BACKGROUND)}"/>` +
    `<g fill="${hex(TEXT)}">${rects}</g></svg>\n`;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// The icon as an RGB PNG of size x size pixels; size is a multiple of the
// grid's 64, so each square is a whole number of pixels.
function png(size) {
  if (size % GRID !== 0) throw new Error(`an icon of ${size} pixels does not divide into ${GRID} squares`);
  const scale = size / GRID;
  const { lit } = runs();
  const stride = 1 + size * 3;
  const pixels = Buffer.alloc(stride * size); // each row begins with filter 0
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const colour = lit[Math.floor(y / scale)][Math.floor(x / scale)] ? TEXT : BACKGROUND;
      pixels.set(colour, y * stride + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(pixels, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

module.exports = { svg, png };
