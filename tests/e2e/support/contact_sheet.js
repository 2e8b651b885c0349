'use strict';
// A contact sheet: screenshots at half size in rows of three, each under a
// caption drawn with the 8x16 console font, as one image {width, height, rgb}
// for encodePng.
const { toUnicode } = require('../lib');
const { readFont } = require('./preview');

const COLUMNS = 3;
const GAP = 8;
const CAPTION = 20;  // pixels above a picture: the text and a little room
const BACKGROUND = [40, 40, 40];
const INK = [230, 230, 230];

// Every second pixel of every second row, each the mean of its 2x2 square.
function halved({ width, height, rgb }) {
  const w = Math.floor(width / 2);
  const h = Math.floor(height / 2);
  const out = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      for (let c = 0; c < 3; c++) {
        const at = (dy, dx) => rgb[((2 * y + dy) * width + 2 * x + dx) * 3 + c];
        out[(y * w + x) * 3 + c] = (at(0, 0) + at(0, 1) + at(1, 0) + at(1, 1) + 2) >> 2;
      }
    }
  }
  return { width: w, height: h, rgb: out };
}

// The code page 437 codes of `text` (a character it lacks becomes '?').
function codesOf(text) {
  const codes = new Map();
  for (let code = 0; code < 256; code++) codes.set(toUnicode(code), code);
  return [...text].map((ch) => (codes.has(ch) ? codes.get(ch) : 0x3f));
}

// `pictures`: [{shot, caption}] in order; each cell is as big as the
// largest of them.
function contactSheet(pictures, font = readFont()) {
  const tiles = pictures.map((p) => ({ ...halved(p.shot), caption: p.caption }));
  const cellWidth = Math.max(...tiles.map((t) => t.width));
  const cellHeight = Math.max(...tiles.map((t) => t.height)) + CAPTION;
  const columns = Math.min(COLUMNS, tiles.length);
  const rows = Math.ceil(tiles.length / columns);
  const width = GAP + columns * (cellWidth + GAP);
  const height = GAP + rows * (cellHeight + GAP);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) rgb.set(BACKGROUND, i * 3);
  const put = (x, y, colour) => rgb.set(colour, (y * width + x) * 3);

  tiles.forEach((tile, index) => {
    const left = GAP + (index % columns) * (cellWidth + GAP);
    const top = GAP + Math.floor(index / columns) * (cellHeight + GAP);
    const codes = codesOf(tile.caption).slice(0, Math.floor(cellWidth / 8));
    codes.forEach((code, n) => {
      const glyph = font.glyphs[code];
      for (let gy = 0; gy < font.height; gy++) {
        for (let gx = 0; gx < 8; gx++) if (glyph[gy] & (0x80 >> gx)) put(left + n * 8 + gx, top + gy, INK);
      }
    });
    for (let y = 0; y < tile.height; y++) {
      const from = y * tile.width * 3;
      tile.rgb.copy(rgb, ((top + CAPTION + y) * width + left) * 3, from, from + tile.width * 3);
    }
  });
  return { width, height, rgb };
}

module.exports = { contactSheet };
