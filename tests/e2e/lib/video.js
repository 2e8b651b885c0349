'use strict';
// A text screen read from a PC's memory: the BIOS data area says where the
// active page is and where its cursor is, video memory holds the cells.
// Every cell keeps its character and attribute bytes ({ch, attr}, with fg,
// bg and blink taken from attr), so such a screen is `exact`: compareScreen
// compares its bytes.
const { Screen } = require('./screen');

// Offsets in the BIOS data area (segment 40h).
const BDA = {
  mode: 0x49, columns: 0x4a, pageStart: 0x4e, cursor: 0x50, shape: 0x60, page: 0x62, lastRow: 0x84,
};
const BDA_ADDRESS = 0x400;
const BDA_BYTES = 0x100;
const MONO_MODE = 7;

// Where the active page's cells start, and how many rows and columns it has.
function pageOf(bda) {
  const columns = bda[BDA.columns] || 80;
  const lastRow = bda[BDA.lastRow];
  const rows = lastRow >= 24 && lastRow < 50 ? lastRow + 1 : 25;
  const base = bda[BDA.mode] === MONO_MODE ? 0xb0000 : 0xb8000;
  return { address: base + bda.readUInt16LE(BDA.pageStart), rows, columns };
}

// The cursor of the active page, or null when its shape hides it (start
// line with bit 5 set, or a start line below the end line).
function cursorOf(bda) {
  const page = bda[BDA.page] & 7;
  const start = bda[BDA.shape + 1];
  const end = bda[BDA.shape];
  if (start & 0x20 || (start & 0x1f) > (end & 0x1f)) return null;
  return { row: bda[BDA.cursor + 2 * page + 1], col: bda[BDA.cursor + 2 * page] };
}

// A Screen from the BIOS data area and the page's bytes.
function screenFromMemory(bda, bytes) {
  const { rows, columns } = pageOf(bda);
  const cursor = cursorOf(bda);
  const cells = [];
  for (let row = 0; row < rows; row++) {
    const line = [];
    for (let col = 0; col < columns; col++) {
      const at = (row * columns + col) * 2;
      const attr = bytes[at + 1];
      line.push({
        ch: bytes[at], attr, fg: attr & 15, bg: (attr >> 4) & 7, blink: attr >= 0x80,
        cursor: Boolean(cursor && cursor.row === row && cursor.col === col),
      });
    }
    cells.push(line);
  }
  const screen = new Screen({ rows, cols: columns, cells, atlas: null, shot: null });
  screen.exact = true;
  screen.bytes = bytes;
  return screen;
}

module.exports = { BDA_ADDRESS, BDA_BYTES, pageOf, screenFromMemory };
