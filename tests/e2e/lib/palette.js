'use strict';
// The colours a text screen is read in, as [attribute colour, [r, g, b]].
const COLOUR = [
  [0, [0x00, 0x00, 0x00]], [1, [0x00, 0x00, 0xaa]], [2, [0x00, 0xaa, 0x00]], [3, [0x00, 0xaa, 0xaa]],
  [4, [0xaa, 0x00, 0x00]], [5, [0xaa, 0x00, 0xaa]], [6, [0xaa, 0x55, 0x00]], [7, [0xaa, 0xaa, 0xaa]],
  [8, [0x55, 0x55, 0x55]], [9, [0x55, 0x55, 0xff]], [10, [0x55, 0xff, 0x55]], [11, [0x55, 0xff, 0xff]],
  [12, [0xff, 0x55, 0x55]], [13, [0xff, 0x55, 0xff]], [14, [0xff, 0xff, 0x55]], [15, [0xff, 0xff, 0xff]],
];
// The monochrome adapter in green: black, dim (08h), normal (07h), bright (0Fh).
const MONO = [
  [0, [0x00, 0x00, 0x00]], [8, [0x00, 0x49, 0x00]], [7, [0x00, 0x9a, 0x00]], [15, [0x00, 0xff, 0x00]],
];
const PALETTES = { colour: COLOUR, mono: MONO };

// The attribute colour nearest to each pixel of an RGB frame.
function toColourIndices(rgb, palette = COLOUR) {
  const out = new Uint8Array(rgb.length / 3);
  const known = new Map();
  for (let p = 0, i = 0; i < out.length; p += 3, i++) {
    const key = (rgb[p] << 16) | (rgb[p + 1] << 8) | rgb[p + 2];
    let index = known.get(key);
    if (index === undefined) {
      let best = Infinity;
      for (const [colour, [r, g, b]] of palette) {
        const d = (r - rgb[p]) ** 2 + (g - rgb[p + 1]) ** 2 + (b - rgb[p + 2]) ** 2;
        if (d < best) { best = d; index = colour; }
      }
      known.set(key, index);
    }
    out[i] = index;
  }
  return out;
}

module.exports = { PALETTES, toColourIndices };
