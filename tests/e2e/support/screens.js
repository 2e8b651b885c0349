'use strict';
// Expected screens of the installer, built cell by cell, and the check of a
// decoded screen against one. Texts are code page 437 strings ('latin1').
const assert = require('node:assert/strict');
const { compareScreen, formatDiff, toUnicode } = require('../lib');

const SHADE = { ch: 0xb1, attr: 0x70 };
const SHADOW_ATTR = 0x08;
const FRAMES = {
  single: { tl: 0xda, tr: 0xbf, bl: 0xc0, br: 0xd9, h: 0xc4, v: 0xb3 },
  double: { tl: 0xc9, tr: 0xbb, bl: 0xc8, br: 0xbc, h: 0xcd, v: 0xba },
};

// An 80x25 screen with every cell `cell`.
function filled(cell) {
  return { rows: 25, cols: 80, cells: Array.from({ length: 25 }, () => Array.from({ length: 80 }, () => ({ ...cell }))) };
}

function put(screen, row, col, text, attr) {
  [...Buffer.from(text, 'latin1')].forEach((ch, i) => { screen.cells[row][col + i] = { ch, attr }; });
}

// A framed box of spaces and its shadow: the row below two columns to the
// right, and the two columns on the right from the second row down.
function box(screen, { x, y, width, height, frame, frameAttr, fillAttr }) {
  const f = FRAMES[frame];
  for (let row = y; row < y + height; row++) {
    for (let col = x; col < x + width; col++) {
      const top = row === y, bottom = row === y + height - 1, left = col === x, right = col === x + width - 1;
      let ch = 0x20, attr = fillAttr;
      if (top || bottom || left || right) {
        attr = frameAttr;
        ch = top || bottom ? f.h : f.v;
        if (top && left) ch = f.tl;
        if (top && right) ch = f.tr;
        if (bottom && left) ch = f.bl;
        if (bottom && right) ch = f.br;
      }
      screen.cells[row][col] = { ch, attr };
    }
  }
  for (let col = x + 2; col < x + width + 2; col++) screen.cells[y + height][col].attr = SHADOW_ATTR;
  for (let row = y + 1; row < y + height; row++) {
    screen.cells[row][x + width].attr = SHADOW_ATTR;
    screen.cells[row][x + width + 1].attr = SHADOW_ATTR;
  }
}

// ---- the screen the installer draws ----------------------------------------------

const TITLE = ' Zandorivexal: Self-Extractor ';
const OUTPUT_CAPTION = ' Self-Extractor ';

// The shade and the title bar.
function background(title = TITLE) {
  const screen = filled(SHADE);
  const width = Buffer.from(title, 'latin1').length + 4;
  const x = Math.floor((80 - width) / 2);
  box(screen, { x, y: 1, width, height: 3, frame: 'single', frameAttr: 0x70, fillAttr: 0x71 });
  put(screen, 2, x + 2, title, 0x71);
  return screen;
}

// The error box with `text`, over `screen`.
function withErrorBox(screen, text) {
  box(screen, { x: 9, y: 17, width: 62, height: 5, frame: 'double', frameAttr: 0x47, fillAttr: 0x0f });
  put(screen, 19, 9 + Math.floor((62 - text.length) / 2), text, 0x0f);
  put(screen, 21, 10, '[ Hit any key ]', 0x47);
  return screen;
}

// The shade, the title bar, and the status box and the error box when
// they have a text.
function installerScreen({ status = null, error = null } = {}) {
  const screen = background();
  if (status !== null) {
    box(screen, { x: 9, y: 9, width: 62, height: 5, frame: 'double', frameAttr: 0x17, fillAttr: 0x0f });
    put(screen, 11, 9 + Math.floor((62 - status.length) / 2), status, 0x0f);
  }
  if (error !== null) withErrorBox(screen, error);
  return screen;
}

const CAPTION = ' Where do you want to extract these files ? ';

// The shade, the title bar and the destination dialog with `field` in its field.
function dialogScreen({ field, title = TITLE, caption = CAPTION }) {
  const screen = background(title);
  box(screen, { x: 4, y: 11, width: 71, height: 5, frame: 'single', frameAttr: 0x17, fillAttr: 0x1f });
  put(screen, 11, 4 + Math.floor((71 - Buffer.from(caption, 'latin1').length) / 2), caption, 0x1e);
  put(screen, 13, 6, `[${field.padEnd(64)}]`, 0x0f);
  return screen;
}

// The output window over it, with `lines` in its five inner rows.
function withOutputWindow(screen, lines) {
  box(screen, { x: 3, y: 16, width: 74, height: 7, frame: 'single', frameAttr: 0x71, fillAttr: 0x07 });
  put(screen, 16, 3 + Math.floor((74 - OUTPUT_CAPTION.length) / 2), OUTPUT_CAPTION, 0x74);
  lines.forEach((line, i) => put(screen, 17 + i, 4, line, 0x07));
  return screen;
}

// The rows of a 4,000-byte video memory dump that differ from `expected`
// (cells {ch, attr}) in a character or an attribute, as text for a message;
// cells for which skip(row, col) holds are not compared.
function differingRows(bytes, expected, skip = () => false) {
  const text = (row, cellAt) => Array.from({ length: 80 }, (_, col) => toUnicode(cellAt(col).ch)).join('');
  const out = [];
  for (let row = 0; row < 25; row++) {
    const seen = (col) => ({ ch: bytes[(row * 80 + col) * 2], attr: bytes[(row * 80 + col) * 2 + 1] });
    const differs = Array.from({ length: 80 }, (_, col) => !skip(row, col) &&
      (seen(col).ch !== expected.cells[row][col].ch || seen(col).attr !== expected.cells[row][col].attr));
    if (!differs.some(Boolean)) continue;
    out.push(`row ${row} expected |${text(row, (col) => expected.cells[row][col])}|`,
      `       seen     |${text(row, seen)}|`);
  }
  return out;
}

// A code page 437 text as the decoded screen shows it.
const shown = (text) => [...Buffer.from(text, 'latin1')].map(toUnicode).join('');

// The cursor blinks and hides its cell in some frames: the screen is read
// until it matches, and the last one read is reported otherwise. The screen
// is kept as the PNG `name`.
async function expectScreen(dos, expected, name) {
  let last = null;
  try {
    await dos.waitForScreen((s) => {
      last = s;
      return compareScreen(s, expected).length === 0;
    }, { timeout: 5000, name });
  } catch (error) {
    if (!last) throw error;
  }
  dos.keepScreen(name, last);
  const diffs = compareScreen(last, expected);
  assert.equal(diffs.length, 0, `${name}:\n${formatDiff(diffs, last, expected)}`);
  return last;
}

module.exports = {
  SHADE, filled, put, box, shown, installerScreen, dialogScreen, withErrorBox, withOutputWindow, differingRows,
  expectScreen,
};
