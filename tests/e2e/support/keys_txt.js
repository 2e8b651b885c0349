'use strict';
// KEYS.COM (fixtures/keys.S) writes every key it reads to its standard
// output as two bytes, the character and the scan code. The keyboard tests
// type a table of rows [label, keys, character, scan code] and read back
// what it wrote.

// Types each row's keys: a string through dos.type, key codes or chords
// through dos.press.
async function typeRows(dos, rows) {
  for (const [, keys] of rows) {
    if (typeof keys === 'string') await dos.type(keys);
    else await dos.press(keys);
  }
}

// A line for every row whose two bytes in `got`, from byte `from` on, are
// not its character and scan code.
function wrongRows(got, rows, from = 0) {
  const wrong = [];
  rows.forEach(([label, , ch, scan], i) => {
    const at = from + 2 * i;
    if (got[at] !== ch || got[at + 1] !== scan) {
      wrong.push(`${label}: expected ${ch.toString(16)}/${scan.toString(16)}, got ${got[at]?.toString(16)}/${got[at + 1]?.toString(16)}`);
    }
  });
  return wrong;
}

module.exports = { typeRows, wrongRows };
