'use strict';
// The glyph atlas: how each of the 256 characters looks in the text mode of
// one emulated machine (fonts differ between them), as one bit mask per pixel
// row (bit cellWidth-1 is the leftmost pixel), cut from a screenshot of every
// character drawn with attribute 07h.
//
// Cells that look the same cannot be told apart on the screen (00h, 20h and
// FFh are all blank; DBh is a blank of the other colour; DCh/DFh and DDh/DEh
// with the colours swapped), so every cell is put in one canonical form,
// whether it was decoded from pixels or written as an expectation:
// - a single colour C: {ch: 20h, fg: null, bg: C} when C < 8, else
//   {ch: DBh, fg: C, bg: null};
// - otherwise, of all (character, fg, bg) that draw the same pixels, the one
//   with a background below 8, then the lowest character code.
const { PALETTES, toColourIndices } = require('./palette');

// Text mode screenshots and their cells.
const CELL_SIZES = {
  '720x400': [9, 16], // VGA
  '640x350': [8, 14], // EGA
  '640x400': [8, 16], // CGA
  '720x350': [9, 14], // MDA, Hercules
};

function cellSizeOf(width, height) {
  const size = CELL_SIZES[`${width}x${height}`];
  if (!size) throw new Error(`a ${width}x${height} screen is not a text mode this harness reads`);
  return size;
}

function solid(colour) {
  return colour < 8 ? { ch: 0x20, fg: null, bg: colour } : { ch: 0xdb, fg: colour, bg: null };
}

function preferred(a, b) {
  return (a.bg >= 8) - (b.bg >= 8) || a.ch - b.ch || a.bg - b.bg;
}

class Atlas {
  // machine: the [dosbox] machine= it was cut on; palette: 'colour' or 'mono'.
  constructor({ machine, palette, cellWidth, cellHeight, glyphs }) {
    this.machine = machine;
    this.palette = palette;
    this.cellWidth = cellWidth;
    this.cellHeight = cellHeight;
    this.glyphs = glyphs;
    this.fullRow = (1 << cellWidth) - 1;
    this.byMask = new Map();
    glyphs.forEach((rows, ch) => {
      const key = rows.join(',');
      if (!this.byMask.has(key)) this.byMask.set(key, []);
      this.byMask.get(key).push(ch);
    });
  }

  toJSON() {
    const { machine, palette, cellWidth, cellHeight, glyphs } = this;
    return { machine, palette, cellWidth, cellHeight, glyphs };
  }

  // The canonical form of what (ch, fg, bg) draws.
  canonical(ch, fg, bg) {
    const rows = this.glyphs[ch];
    if (fg === bg || rows.every((r) => r === 0)) return solid(bg);
    if (rows.every((r) => r === this.fullRow)) return solid(fg);
    return this.pick(rows, fg, bg);
  }

  // The canonical cell among all that draw `rows` in colour a on colour b,
  // or null when no character draws them.
  pick(rows, a, b) {
    const found = [];
    for (const ch of this.byMask.get(rows.join(',')) || []) found.push({ ch, fg: a, bg: b });
    const inverse = rows.map((r) => r ^ this.fullRow).join(',');
    for (const ch of this.byMask.get(inverse) || []) found.push({ ch, fg: b, bg: a });
    return found.length ? found.sort(preferred)[0] : null;
  }

  // Decodes one cell from its palette indices (cellWidth * cellHeight, row by
  // row). Returns {ch, fg, bg, cursor} or null for pixels no character draws.
  decodeCell(pixels) {
    const colours = [...new Set(pixels)];
    if (colours.length === 1) return { ...solid(colours[0]), cursor: false };
    if (colours.length === 2) {
      const found = this.pick(this.maskRows(pixels, colours[0]), colours[0], colours[1]);
      if (found) return { ...found, cursor: false };
    }
    return this.decodeUnderCursor(pixels);
  }

  maskRows(pixels, colour, skip = () => false) {
    const rows = [];
    for (let y = 0; y < this.cellHeight; y++) {
      if (skip(y)) { rows.push(null); continue; }
      let bits = 0;
      for (let x = 0; x < this.cellWidth; x++) {
        bits = (bits << 1) | (pixels[y * this.cellWidth + x] === colour ? 1 : 0);
      }
      rows.push(bits);
    }
    return rows;
  }

  // The cursor covers pixel rows of a cell in its foreground colour: the
  // first 8 pixels of each (a 9th column keeps what it had). Try each run of
  // such rows of one colour as the cursor, shortest first, and decode what
  // the other rows show.
  decodeUnderCursor(pixels) {
    const w = this.cellWidth;
    const rowColour = [];
    for (let y = 0; y < this.cellHeight; y++) {
      const row = pixels.slice(y * w, y * w + 8);
      rowColour.push(row.every((p) => p === row[0]) ? row[0] : -1);
    }
    const runs = [];
    for (let y = 0; y < this.cellHeight;) {
      let end = y;
      while (rowColour[y] >= 0 && end + 1 < this.cellHeight && rowColour[end + 1] === rowColour[y]) end++;
      if (rowColour[y] >= 0) runs.push({ first: y, last: end, colour: rowColour[y] });
      y = end + 1;
    }
    runs.sort((a, b) => (a.last - a.first) - (b.last - b.first) || b.first - a.first);

    for (const { first, last, colour: fg } of runs) {
      const skip = (y) => y >= first && y <= last;
      const rest = new Set();
      for (let y = 0; y < this.cellHeight; y++) {
        if (!skip(y)) for (let x = 0; x < w; x++) rest.add(pixels[y * w + x]);
      }
      if (rest.size === 1 && !rest.has(fg)) return { ...solid([...rest][0]), cursor: true };
      if (rest.size !== 2 || !rest.has(fg)) continue;
      const bg = [...rest].find((c) => c !== fg);
      const rows = this.maskRows(pixels, fg, skip);
      const ch = this.glyphs.findIndex((g) => g.every((bits, y) => rows[y] === null || bits === rows[y]));
      if (ch >= 0) return { ...this.canonical(ch, fg, bg), cursor: true };
    }
    return null;
  }
}

// Cuts the atlas from a screenshot of characters 00h..FFh in cells 0..255
// (row by row from the top left), attribute 07h, cursor hidden.
function cutAtlas(machine, palette, { width, height, rgb }) {
  const [cellWidth, cellHeight] = cellSizeOf(width, height);
  const indices = toColourIndices(rgb, PALETTES[palette]);
  const background = indices[0];
  const glyphs = [];
  for (let ch = 0; ch < 256; ch++) {
    const left = (ch % 80) * cellWidth;
    const top = Math.floor(ch / 80) * cellHeight;
    const rows = [];
    for (let y = 0; y < cellHeight; y++) {
      let bits = 0;
      for (let x = 0; x < cellWidth; x++) {
        bits = (bits << 1) | (indices[(top + y) * width + left + x] !== background ? 1 : 0);
      }
      rows.push(bits);
    }
    glyphs.push(rows);
  }
  const atlas = new Atlas({ machine, palette, cellWidth, cellHeight, glyphs });
  const problem = atlasProblem(atlas);
  if (problem) throw new Error(`the screenshot does not hold the character set: ${problem}`);
  return atlas;
}

// Why an atlas cannot be right, or null.
function atlasProblem(atlas) {
  const { glyphs, fullRow } = atlas;
  const blank = (ch) => glyphs[ch].every((r) => r === 0);
  if (!blank(0x00) || !blank(0x20)) return 'character 00h or 20h is not blank';
  if (!glyphs[0xdb].every((r) => r === fullRow)) return 'character DBh is not a full block';
  const distinct = new Set(glyphs.slice(0x21, 0x7f).map((g) => g.join(',')));
  if (distinct.size !== 0x7f - 0x21) return 'two printable ASCII characters look the same';
  return null;
}

module.exports = { Atlas, cutAtlas, atlasProblem };
