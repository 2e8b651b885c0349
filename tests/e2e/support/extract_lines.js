'use strict';
// The sample extractor's lines: every one starts with the per cent of the
// archive done ("  7% "); a file's line then has the path in 30 columns and
// a space, the size in 10 and a space, the result. A longer path takes a
// row of its own and the size and result go on the next, in their columns.
// (The host tests pin these columns with literal lines.)

// The text with the per cent column taken off every line; a line without
// one is kept whole, so a comparison shows it.
function withoutPercent(text) {
  return text.split(/(?<=\r\n)/).map((line) => (/^[ \d]{2}\d% /.test(line) ? line.slice(5) : line)).join('');
}

// The per cent each line of `text` starts with (NaN where none).
function percents(text) {
  return text.split('\r\n').filter((l) => l !== '').map((line) => (/^[ \d]{2}\d% /.test(line) ? Number(line.slice(0, 3)) : NaN));
}

// A file's line after its per cent, with its CR LF.
function fileLine(path, size, result) {
  const start = path.length > 30 ? `${path}\r\n${' '.repeat(36)}` : path.padEnd(31);
  return `${start}${String(size).padStart(10)} ${result}\r\n`;
}

module.exports = { withoutPercent, percents, fileLine };
