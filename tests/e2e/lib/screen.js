'use strict';
// A text screen decoded from a screenshot: rows x columns of cells
// {ch, fg, bg, blink, cursor} in the atlas's canonical form (see atlas.js).
// Attribute bit 7 is taken as blink, which cannot be seen reliably: bg is
// 0-7 for a blinking cell and blink is always null (unknown). A cell no
// character draws has ch, fg and bg null. On a monochrome machine the colours
// are 0 (black), 8 (dim), 7 (normal) and 15 (bright), and underlined cells
// read as cells under the cursor.
const { PALETTES, toColourIndices } = require('./palette');
const { toUnicode } = require('./cp437');

const UNKNOWN_CHAR = '\ufffd';

class Screen {
  constructor({ rows, cols, cells, atlas, shot }) {
    this.rows = rows;
    this.cols = cols;
    this.cells = cells;
    this.atlas = atlas;
    this.shot = shot;
    this.cursor = null;
    cells.forEach((line, row) => line.forEach((cell, col) => {
      if (cell.cursor && !this.cursor) this.cursor = { row, col };
    }));
  }

  cell(row, col) {
    return this.cells[row][col];
  }

  // One row as text (code page 437 shown as Unicode).
  line(row) {
    return this.cells[row].map((c) => (c.ch === null ? UNKNOWN_CHAR : toUnicode(c.ch))).join('');
  }

  lines() {
    return this.cells.map((_, row) => this.line(row));
  }

  // The text of `length` cells from (row, col).
  textAt(row, col, length) {
    return this.line(row).slice(col, col + length);
  }

  // Whether `text` shows: at (row, col) when both are given, in `row` when
  // only the row is, anywhere otherwise.
  shows(text, { row, col } = {}) {
    if (row !== undefined && col !== undefined) return this.textAt(row, col, text.length) === text;
    if (row !== undefined) return this.line(row).includes(text);
    return this.find(text) !== null;
  }

  // Where `text` first shows, or null.
  find(text) {
    for (let row = 0; row < this.rows; row++) {
      const col = this.line(row).indexOf(text);
      if (col >= 0) return { row, col };
    }
    return null;
  }

  // The screen as text for a log. With attributes, each row is followed by
  // its foreground and background colours as hex digits ('.' unknown).
  render({ attributes = false } = {}) {
    const out = [];
    const digit = (v) => (v === null ? '.' : v.toString(16).toUpperCase());
    this.cells.forEach((line, row) => {
      out.push(`${String(row).padStart(2)} |${this.line(row)}|`);
      if (attributes) {
        out.push(`fg |${line.map((c) => digit(c.fg)).join('')}|`);
        out.push(`bg |${line.map((c) => digit(c.bg)).join('')}|`);
      }
    });
    if (this.cursor) out.push(`cursor at row ${this.cursor.row}, column ${this.cursor.col}`);
    return out.join('\n');
  }

  toString() {
    return this.render();
  }
}

// Decodes a screenshot {width, height, rgb} with an atlas of its text mode.
function decodeScreen(shot, atlas) {
  const { width, height } = shot;
  const { cellWidth: w, cellHeight: h } = atlas;
  if (width % w || height % h) {
    throw new Error(`a ${width}x${height} screen is not made of ${w}x${h} cells`);
  }
  const cols = width / w;
  const rows = height / h;
  const indices = toColourIndices(shot.rgb, PALETTES[atlas.palette]);
  const pixels = new Uint8Array(w * h);
  const cells = [];
  for (let row = 0; row < rows; row++) {
    const line = [];
    for (let col = 0; col < cols; col++) {
      for (let y = 0; y < h; y++) {
        const start = (row * h + y) * width + col * w;
        pixels.set(indices.subarray(start, start + w), y * w);
      }
      const cell = atlas.decodeCell(Array.from(pixels));
      line.push(cell ? { ...cell, blink: null }
        : { ch: null, fg: null, bg: null, blink: null, cursor: false });
    }
    cells.push(line);
  }
  return new Screen({ rows, cols, cells, atlas, shot });
}

module.exports = { Screen, decodeScreen };
