'use strict';
// Expected screens (characters and attribute bytes, as in video memory) and
// their comparison with a decoded screen, cell by cell, through the atlas's
// canonical form so that cells that look the same compare equal.
const { toUnicode } = require('./cp437');

// An expected screen from character/attribute byte pairs, as video memory
// holds them (e.g. the simulated PC's video memory).
function screenFromVideoMemory(bytes, { rows = 25, cols = 80 } = {}) {
  if (bytes.length < rows * cols * 2) throw new Error(`${bytes.length} bytes do not fill ${rows}x${cols} cells`);
  const cells = [];
  for (let row = 0; row < rows; row++) {
    const line = [];
    for (let col = 0; col < cols; col++) {
      const at = (row * cols + col) * 2;
      line.push({ ch: bytes[at], attr: bytes[at + 1] });
    }
    cells.push(line);
  }
  return { rows, cols, cells };
}

// What an expected cell looks like in the atlas's canonical form. With
// blink (the default), attribute bit 7 blinks and does not brighten the
// background. A monochrome adapter shows nothing of a cell whose colours
// are both black (00h, 08h, 80h, 88h), as DOSBox-X's mda and hercules do.
function canonicalExpected(atlas, { ch, attr }, blink) {
  if (atlas.palette === 'mono' && (attr & 0x77) === 0) return atlas.canonical(0x20, 0, 0);
  const bg = blink ? (attr >> 4) & 7 : attr >> 4;
  return atlas.canonical(ch, attr & 15, bg);
}

function sameCell(a, b) {
  return a.ch === b.ch && a.fg === b.fg && a.bg === b.bg;
}

// A screen read from video memory (QEMU) holds the very bytes: its cells
// are compared character and attribute byte, blink bit included.
function exactDiffs(screen, expected, top, left, bottom, right) {
  const diffs = [];
  for (let row = top; row < bottom; row++) {
    for (let col = left; col < right; col++) {
      const want = expected.cells[row][col];
      const got = screen.cells[row][col];
      if (want.ch !== got.ch || want.attr !== got.attr) diffs.push({ row, col, expected: want, actual: got });
    }
  }
  return diffs;
}

// The cells that differ: [{row, col, expected, actual}] with both in
// canonical form. region {row, col, rows, cols} limits the comparison.
function compareScreen(screen, expected, { blink = true, region = null } = {}) {
  const top = region ? region.row : 0;
  const left = region ? region.col : 0;
  const bottom = region ? top + region.rows : expected.rows;
  const right = region ? left + region.cols : expected.cols;
  if (screen.rows < bottom || screen.cols < right) {
    throw new Error(`the screen has ${screen.rows}x${screen.cols} cells, fewer than expected`);
  }
  if (screen.exact) return exactDiffs(screen, expected, top, left, bottom, right);
  const diffs = [];
  for (let row = top; row < bottom; row++) {
    for (let col = left; col < right; col++) {
      const want = canonicalExpected(screen.atlas, expected.cells[row][col], blink);
      const got = screen.cells[row][col];
      if (!sameCell(want, got)) diffs.push({ row, col, expected: want, actual: got });
    }
  }
  return diffs;
}

function describeCell({ ch, fg, bg, attr }) {
  const hex = (v) => (v === null ? '-' : v.toString(16).toUpperCase());
  if (ch === null) return 'unreadable';
  if (attr !== undefined) {
    return `${JSON.stringify(toUnicode(ch))} ${ch.toString(16).toUpperCase().padStart(2, '0')}h attr ${attr.toString(16).toUpperCase().padStart(2, '0')}h`;
  }
  return `${JSON.stringify(toUnicode(ch))} ${ch.toString(16).toUpperCase().padStart(2, '0')}h fg ${hex(fg)} bg ${hex(bg)}`;
}

// A readable report of the differences: each differing row as expected and
// as seen, with a mark under each differing column, then the cells.
function formatDiff(diffs, screen, expected, { blink = true, maxRows = 12, maxCells = 24 } = {}) {
  if (diffs.length === 0) return 'the screens are equal';
  const text = (source) => source.map((c) => (c.ch === null ? '\ufffd' : toUnicode(c.ch))).join('');
  const out = [`${diffs.length} cell(s) differ`];
  const rows = [...new Set(diffs.map((d) => d.row))];
  for (const row of rows.slice(0, maxRows)) {
    const want = screen.exact ? expected.cells[row] : expected.cells[row].map((c) => canonicalExpected(screen.atlas, c, blink));
    const marks = new Array(expected.cols).fill(' ');
    for (const d of diffs) if (d.row === row) marks[d.col] = '^';
    out.push(`row ${String(row).padStart(2)} expected |${text(want)}|`,
      `       seen     |${text(screen.cells[row])}|`,
      `                 ${marks.join('').trimEnd()}`);
  }
  if (rows.length > maxRows) out.push(`... and ${rows.length - maxRows} more row(s)`);
  for (const d of diffs.slice(0, maxCells)) {
    out.push(`(${d.row},${d.col}) expected ${describeCell(d.expected)}, seen ${describeCell(d.actual)}`);
  }
  if (diffs.length > maxCells) out.push(`... and ${diffs.length - maxCells} more cell(s)`);
  return out.join('\n');
}

// Throws with a readable diff when the screen is not as expected.
function assertScreen(screen, expected, options = {}) {
  const diffs = compareScreen(screen, expected, options);
  if (diffs.length) {
    const error = new Error(`the screen is not as expected:\n${formatDiff(diffs, screen, expected, options)}`);
    error.diffs = diffs;
    throw error;
  }
}

module.exports = { screenFromVideoMemory, compareScreen, formatDiff, assertScreen };
