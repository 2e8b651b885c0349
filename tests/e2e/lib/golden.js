'use strict';
// Golden screens: tests/golden/NAME.txt, the same files the host tests
// compare the simulated PC's screens with (tests/host/golden.h has the
// format: a description, a cursor line, 25 rows of characters as UTF-8,
// 25 rows of attribute bytes in hex). The host tests write them
// (GOLDEN_UPDATE=1); here they are only read, since a decoded screenshot
// cannot tell every byte (see atlas.js): a screen seen in the emulator is
// compared with one, cell by cell through the atlas's canonical form, and
// its cursor with the file's.
const fs = require('node:fs');
const path = require('node:path');
const { toUnicode } = require('./cp437');
const { compareScreen, formatDiff } = require('./grid');
const { repoRoot, ensureDir } = require('./paths');
const { encodePng } = require('./png');

const goldenDir = path.join(repoRoot, 'tests', 'golden');
const ROWS = 25;
const COLS = 80;

// U+2400 stands for 00h, which the table shows as a space like 20h.
const FROM_UNICODE = new Map();
for (let code = 255; code >= 0; code--) FROM_UNICODE.set(toUnicode(code), code);
FROM_UNICODE.set(' ', 0x20);
FROM_UNICODE.set('\u2400', 0x00);

// {name, description, rows, cols, cells: [[{ch, attr}]], cursor: {row, col} or null}
function parseGolden(text, name = 'golden') {
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  if (lines.length !== 2 + 2 * ROWS) throw new Error(`${name}: ${lines.length} lines, not ${2 + 2 * ROWS}`);
  let cursor = null;
  const c = /^cursor (?:hidden|(\d+) (\d+))$/.exec(lines[1]);
  if (!c) throw new Error(`${name}: line 2 is not a cursor line: ${lines[1]}`);
  if (c[1] !== undefined) cursor = { row: Number(c[1]), col: Number(c[2]) };
  const cells = [];
  for (let row = 0; row < ROWS; row++) {
    const text = /^\|(.*)\|$/u.exec(lines[2 + row]);
    const attrs = /^\|([0-9A-F]{160})\|$/.exec(lines[2 + ROWS + row]);
    const chars = text ? [...text[1]] : [];
    if (chars.length !== COLS) throw new Error(`${name}: text row ${row} is not 80 characters within |...|`);
    if (!attrs) throw new Error(`${name}: attribute row ${row} is not 160 hex digits within |...|`);
    cells.push(chars.map((u, col) => {
      const ch = FROM_UNICODE.get(u);
      if (ch === undefined) throw new Error(`${name}: row ${row} column ${col}: ${u} is no code page 437 character`);
      return { ch, attr: parseInt(attrs[1].slice(col * 2, col * 2 + 2), 16) };
    }));
  }
  return { name, description: lines[0], rows: ROWS, cols: COLS, cells, cursor };
}

function readGolden(name) {
  const file = path.join(goldenDir, `${name}.txt`);
  if (!fs.existsSync(file)) throw new Error(`no golden screen ${path.relative(repoRoot, file)} (the host tests write it with GOLDEN_UPDATE=1)`);
  return parseGolden(fs.readFileSync(file, 'utf8'), name);
}

// The cells that differ, and whether the cursor is as the file has it:
// hidden there, none may show; shown there, it shows at its place (it
// blinks: a screen in its off phase does not match yet). DOSBox-X's mda
// and hercules pictures show no cursor at all (not even at the DOS
// prompt), so there the cursor is the host tests' to check. A screen read
// from memory (`exact`, as the QEMU backend reads it) has no picture: its
// bytes and its cursor are compared as they are.
function goldenDiffs(screen, golden) {
  const diffs = compareScreen(screen, golden);
  const noCursorShown = Boolean(screen.atlas && screen.atlas.palette === 'mono');
  const cursorOk = noCursorShown || golden.cursor === null ? screen.cursor === null
    : screen.cursor !== null && screen.cursor.row === golden.cursor.row && screen.cursor.col === golden.cursor.col;
  return { diffs, cursorOk };
}

const where = (cursor) => (cursor ? `row ${cursor.row} column ${cursor.col}` : 'hidden');

// Waits until the screen is the golden screen `name`, every cell and the
// cursor, and returns it; throws with the differences of the last screen
// read otherwise. The screen is kept as build/e2e-artifacts/golden-NAME.png
// (.txt for a screen read from video memory, which compares byte for byte)
// and, when E2E_SCREENS names a folder (make screenshots), as NAME.png there.
async function expectGolden(dos, name, { timeout = 30000 } = {}) {
  const golden = readGolden(name);
  let last = null;
  try {
    await dos.waitForScreen((s) => {
      last = s;
      const { diffs, cursorOk } = goldenDiffs(s, golden);
      return diffs.length === 0 && cursorOk;
    }, { timeout, name: `golden-${name}`, interval: 20 });
  } catch (error) {
    if (!last) throw error;
    const { diffs } = goldenDiffs(last, golden);
    const png = dos.keepScreen(`golden-${name}-seen`, last);
    throw new Error(`the screen is not tests/golden/${name}.txt (${golden.description}; last screen ${png}):\n` +
      `${formatDiff(diffs, last, golden)}\ncursor expected ${where(golden.cursor)}, seen ${where(last.cursor)}`);
  }
  dos.keepScreen(`golden-${name}`, last);
  if (process.env.E2E_SCREENS && last.shot) {
    fs.writeFileSync(path.join(ensureDir(process.env.E2E_SCREENS), `${name}.png`), encodePng(last.shot));
  }
  return last;
}

module.exports = { goldenDir, parseGolden, readGolden, goldenDiffs, expectGolden };
