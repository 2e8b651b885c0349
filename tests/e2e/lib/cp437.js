'use strict';
// Code page 437 as Unicode, for showing screens as text. The table is the
// project's one, the numbers between the braces of format/cp437.h. 00h shows
// as a space.
const fs = require('node:fs');
const path = require('node:path');
const { repoRoot } = require('./paths');

function readTable() {
  const file = path.join(repoRoot, 'format', 'cp437.h');
  const source = fs.readFileSync(file, 'utf8').replace(/\/\/.*$/gm, '');
  const body = /CP437_UNICODE\[256\]\s*=\s*\{([^}]*)\}/.exec(source);
  const codes = body ? body[1].match(/0x[0-9A-Fa-f]+/g) || [] : [];
  if (codes.length !== 256) throw new Error(`${file}: ${codes.length} codes in CP437_UNICODE, not 256`);
  return codes.map((code) => String.fromCodePoint(parseInt(code, 16)));
}

const TO_UNICODE = readTable();

function toUnicode(byte) {
  return TO_UNICODE[byte];
}

module.exports = { toUnicode };
