'use strict';
// Reading the PNG files of `sfxpack preview --png` back into cells: each
// 8x16 cell's two colours and its pixel mask, looked up among the glyphs
// of the same PSF console font, read here from the font file itself.
const fs = require('node:fs');
const zlib = require('node:zlib');
const { toUnicode, PALETTES } = require('../lib');

const DEFAULT_FONT = '/usr/share/consolefonts/default8x16.psf.gz';

// 8-bit RGB PNG with unfiltered rows, as sfxpack writes it.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2) throw new Error(`${file}: not 8-bit RGB`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    if (raw[y * (stride + 1)] !== 0) throw new Error(`${file}: row ${y} is filtered`);
    raw.copy(rgb, y * stride, y * (stride + 1) + 1, (y + 1) * (stride + 1));
  }
  return { width, height, rgb };
}

// Version 1 PSF with a Unicode table: the glyph of each code page 437
// character, as 16 row bytes.
function readFont(file = DEFAULT_FONT) {
  const d = zlib.gunzipSync(fs.readFileSync(file));
  if (d[0] !== 0x36 || d[1] !== 0x04 || !(d[2] & 6)) throw new Error(`${file}: not a PSF 1 font with a Unicode table`);
  const count = d[2] & 1 ? 512 : 256;
  const height = d[3];
  const glyphOf = new Map();
  let at = 4 + count * height;
  for (let glyph = 0; glyph < count; glyph++) {
    let sequences = false;
    for (;;) {
      const u = d.readUInt16LE(at);
      at += 2;
      if (u === 0xffff) break;
      if (u === 0xfffe) sequences = true;
      else if (!sequences && !glyphOf.has(u)) glyphOf.set(u, glyph);
    }
  }
  const glyphs = [];
  for (let code = 0; code < 256; code++) {
    const glyph = glyphOf.get(toUnicode(code).codePointAt(0));
    if (glyph === undefined) throw new Error(`${file}: no glyph for ${code.toString(16)}h`);
    glyphs.push(d.subarray(4 + glyph * height, 4 + (glyph + 1) * height));
  }
  return { height, glyphs };
}

const colourMap = (palette) => new Map(palette.map(([index, [r, g, b]]) => [(r << 16) | (g << 8) | b, index]));
const COLOURS = { colour: colourMap(PALETTES.colour), mono: colourMap(PALETTES.mono) };

// Cells as video memory holds them: for each cell the codes whose glyph
// draws it (several when glyphs look the same), and an attribute of the
// colours seen (on `mono`, the monochrome adapter's black, dim, normal and
// bright).
function decodePreview(file, font = readFont(), { mono = false } = {}) {
  const colourOf = mono ? COLOURS.mono : COLOURS.colour;
  const { width, height, rgb } = readPng(file);
  const cols = width / 8;
  const rows = height / font.height;
  const codesOf = new Map();
  font.glyphs.forEach((g, code) => {
    const key = Buffer.from(g).toString('hex');
    codesOf.set(key, [...(codesOf.get(key) || []), code]);
  });
  const cells = [];
  for (let row = 0; row < rows; row++) {
    const line = [];
    for (let col = 0; col < cols; col++) {
      const pixels = [];
      for (let y = 0; y < font.height; y++) {
        for (let x = 0; x < 8; x++) {
          const p = ((row * font.height + y) * width + col * 8 + x) * 3;
          const colour = colourOf.get((rgb[p] << 16) | (rgb[p + 1] << 8) | rgb[p + 2]);
          if (colour === undefined) throw new Error(`${file}: pixel ${x},${y} of cell ${row},${col} is no VGA colour`);
          pixels.push(colour);
        }
      }
      const colours = [...new Set(pixels)];
      line.push(cellFrom(pixels, colours, font, codesOf));
    }
    cells.push(line);
  }
  return { rows, cols, cells };
}

function cellFrom(pixels, colours, font, codesOf) {
  if (colours.length === 1) {
    const c = colours[0];
    return c < 8 ? { codes: [0x20], attr: (c << 4) | c } : { codes: [0xdb], attr: c };
  }
  if (colours.length !== 2) return { codes: [], attr: 0 };
  for (const [fg, bg] of [[colours[0], colours[1]], [colours[1], colours[0]]]) {
    if (bg > 7) continue;
    const mask = Buffer.alloc(font.height);
    for (let i = 0; i < pixels.length; i++) if (pixels[i] === fg) mask[i >> 3] |= 0x80 >> (i & 7);
    const codes = codesOf.get(mask.toString('hex'));
    if (codes) return { codes, attr: (bg << 4) | fg };
  }
  return { codes: [], attr: 0 };
}

// An expected screen (for compareScreen) from a decoded preview: where a
// cell's glyph stands for several codes, the one the emulator shows is
// taken when it is among them.
function expectedFromPreview(preview, screen) {
  const cells = preview.cells.map((line, row) => line.map(({ codes, attr }, col) => {
    const seen = screen.cells[row][col].ch;
    const ch = codes.includes(seen) ? seen : (codes.length ? codes[0] : -1);
    return { ch, attr };
  }));
  return { rows: preview.rows, cols: preview.cols, cells };
}

module.exports = { readFont, decodePreview, expectedFromPreview };
