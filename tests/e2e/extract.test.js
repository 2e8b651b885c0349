'use strict';
// The sample extractor (build/dos/payloads/EXTRACT.EXE) with ZIP archives
// appended, run directly in DOSBox-X, each from its own folder of C:: the
// files and folders it writes, its output, its exit code; a damaged file
// fails and is deleted, a name that leads out of the folder refuses the
// whole archive before anything is written.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { boot, saveErrorlevel, paths } = require('./lib');
const { zipAfter } = require('./support/zip');
const { withoutPercent, percents, fileLine } = require('./support/extract_lines');

const EXTRACTOR = fs.readFileSync(path.join(paths.dosBuildDir, 'payloads', 'EXTRACT.EXE'));
const extractorWith = (entries) => new Uint8Array(zipAfter(EXTRACTOR, entries));

function pattern(size, seed) {
  const data = Buffer.alloc(size);
  for (let i = 0; i < size; i++) data[i] = (i * 13 + seed + (i >> 8)) & 0xff;
  return data;
}

// Text long enough to wrap the 32 KiB window several times.
const TEXT = Buffer.from(Array.from({ length: 9000 }, (_, i) => `line ${i % 700} of the manual\r\n`).join(''), 'latin1');
const BIG = pattern(70000, 1);
const README = Buffer.from('Read me first.\r\n', 'latin1');
const OTHER = pattern(300, 2);

const GOOD = [
  { name: 'BIG.DAT', data: BIG, method: 0 },
  { name: 'DOCS/', attributes: 0x10, method: 0 },
  { name: 'DOCS/MANUAL.TXT', data: TEXT },
  { name: 'DOCS/SUB/', attributes: 0x10, method: 0 },
  { name: 'DOCS/SUB/README.TXT', data: README },
  { name: 'EMPTY', data: Buffer.alloc(0), method: 0 },
];
const DAMAGED = [
  { name: 'MANUAL.TXT', data: TEXT, badCrc: true },
  { name: 'README.TXT', data: README },
];
const ESCAPING = [
  { name: '../EVIL.TXT', data: pattern(40, 3) },
  { name: 'C:/WHERE.TXT', data: pattern(60, 5) },
  { name: 'OTHER.BIN', data: OTHER },
];

// One fixed-Huffman block: `count` literal 'A's, a match of length 10 from
// 400 bytes back (before the file's first byte when count < 400), `count`
// more 'A's.
function tooFarBack(count) {
  const bits = [];
  const put = (value, n) => { for (let i = 0; i < n; i++) bits.push((value >> i) & 1); };
  const code = (value, n) => { for (let i = n - 1; i >= 0; i--) bits.push((value >> i) & 1); };
  put(1, 1);
  put(1, 2);
  for (let i = 0; i < count; i++) code(0x30 + 0x41, 8);
  code(264 - 256, 7);        // length 10
  code(17, 5);               // distance 385 + 15
  put(15, 7);
  for (let i = 0; i < count; i++) code(0x30 + 0x41, 8);
  code(0, 7);                // end of block
  const out = Buffer.alloc(Math.ceil(bits.length / 8));
  bits.forEach((bit, i) => { out[i >> 3] |= bit << (i & 7); });
  return out;
}

// Streams long enough that the fast decoding path meets the damage.
const FLIPPED = zlib.deflateRawSync(TEXT, { level: 9 });
FLIPPED[FLIPPED.length >> 1] ^= 0x5A;
const CORRUPT = [
  { name: 'FARBACK.TXT', data: Buffer.alloc(610, 0x41), packed: tooFarBack(300) },
  { name: 'FLIPPED.TXT', data: TEXT, packed: FLIPPED },
  { name: 'LONGER.TXT', data: TEXT, size: 5000 },
  { name: 'OK.TXT', data: README },
];

// Dynamic blocks of 'A's, 12 to 14 bytes each, judged by zlib (Node's):
// codes that leave part of their code space unused are refused, but for the
// single one-bit codes zlib allows and a block with no distance code.
const CODE_STREAMS = [
  { name: 'LITLEN.DAT', hex: '05c081000000008020b6fda50e01' },    // literal/length: two 2-bit codes
  { name: 'DIST.DAT', hex: '0dc181000000008020b6fca5be2d' },      // distance: a 1-bit and a 2-bit code
  { name: 'CODELEN.DAT', hex: '05c0010100000000206df8370502' },   // code length code: two 2-bit codes
  { name: 'DIST1.DAT', hex: '0dc081000000008020b6fca53e0b' },     // distance: one 1-bit code
  { name: 'EOB1.DAT', hex: '05c081000000000090ff6b00' },          // literal/length: end of block alone
  { name: 'NODIST.DAT', hex: '05c081080000000020b6fda58e' },      // no distance code
].map((c) => {
  const packed = Buffer.from(c.hex, 'hex');
  try {
    return { ...c, packed, accepted: true, data: zlib.inflateRawSync(packed), result: 'ok' };
  } catch {   // declared as the 'A' its codes would give
    return { ...c, packed, accepted: false, data: Buffer.from('A'), result: 'DAMAGED (bad data)' };
  }
});
// A block whose all-zero code is 'A', cut before its end, declaring 4 GiB:
// past its last bit the next symbol would be 'A' for ever.
const RUNAWAY = { name: 'RUNAWAY.DAT', packed: Buffer.from('05c081080000000020b6fda50e', 'hex'),
  data: Buffer.from('AAA'), size: 0xFFFFFFFF, result: 'DAMAGED (ends early)' };
const CODES = [...CODE_STREAMS, RUNAWAY].sort((a, b) => (a.name < b.name ? -1 : 1));
// A folder whose name a file already has: it and the file in it fail.
const BLOCKED = [
  { name: 'A.TXT', data: README },
  { name: 'SUB/', attributes: 0x10, method: 0 },
  { name: 'SUB/C.TXT', data: README },
];

// Each case runs in its folder with output and exit code saved at the root.
const CASES = ['GOOD', 'DAMAGED', 'ESCAPE', 'CORRUPT', 'CODES', 'BLOCKED'];

let dos;

before(async () => {
  dos = await boot({
    atlas: false,
    files: [
      { path: 'GOOD/EXTRACT.EXE', contents: extractorWith(GOOD) },
      { path: 'DAMAGED/EXTRACT.EXE', contents: extractorWith(DAMAGED) },
      { path: 'ESCAPE/EXTRACT.EXE', contents: extractorWith(ESCAPING) },
      { path: 'CORRUPT/EXTRACT.EXE', contents: extractorWith(CORRUPT) },
      { path: 'CODES/EXTRACT.EXE', contents: extractorWith(CODES) },
      { path: 'BLOCKED/EXTRACT.EXE', contents: extractorWith(BLOCKED) },
      { path: 'BLOCKED/SUB', contents: new TextEncoder().encode('a file') },
    ],
    commands: CASES.map((name) => [
      `cd ${name}`, `EXTRACT.EXE >..\\${name}.OUT`, saveErrorlevel(`${name}.RC`), 'cd \\',
    ]),
  });
  await dos.waitForEnd({ timeout: 60000 });
});

after(async () => {
  if (dos) await dos.close();
});

async function pathsUnder(folder) {
  return (await dos.listFiles()).filter((f) => f.path.startsWith(`${folder}/`))
    .map((f) => f.path.slice(folder.length + 1) + (f.dir ? '/' : '')).sort();
}

test('files and folders are written with their bytes, one line per file, and the exit code is 0', async () => {
  const out = await dos.readText('GOOD.OUT');
  assert.equal(withoutPercent(out),
    fileLine('BIG.DAT', 70000, 'ok') + fileLine('DOCS\\MANUAL.TXT', TEXT.length, 'ok') +
    fileLine('DOCS\\SUB\\README.TXT', 16, 'ok') + fileLine('EMPTY', 0, 'ok') + '4 files, 0 replaced\r\n');
  // How far the archive is as each file starts: from 0, never falling, 100 on the totals.
  const done = percents(out);
  assert.equal(done.length, 5, out);
  assert.ok(done[0] === 0 && done[3] < 100 && done[4] === 100, out);
  assert.ok(done.every((p, i) => i === 0 || p >= done[i - 1]), out);
  assert.deepEqual(await pathsUnder('GOOD'),
    ['BIG.DAT', 'DOCS/', 'DOCS/MANUAL.TXT', 'DOCS/SUB/', 'DOCS/SUB/README.TXT', 'EMPTY', 'EXTRACT.EXE']);
  for (const { name, data } of GOOD.filter((e) => !e.name.endsWith('/'))) {
    assert.ok(Buffer.from(await dos.readFile(`GOOD/${name}`)).equals(data), `GOOD/${name} differs`);
  }
  assert.equal(await dos.exitCode('GOOD.RC'), 0);
});

test('a CRC-32 that does not match is reported, the file deleted, and the exit code is nonzero', async () => {
  assert.equal(withoutPercent(await dos.readText('DAMAGED.OUT')),
    fileLine('MANUAL.TXT', TEXT.length, 'DAMAGED (CRC mismatch)') + fileLine('README.TXT', 16, 'ok') +
    '1 of 2 files failed\r\n');
  assert.deepEqual(await pathsUnder('DAMAGED'), ['EXTRACT.EXE', 'README.TXT']);
  assert.notEqual(await dos.exitCode('DAMAGED.RC'), 0);
});

test('names with .. or a drive refuse the archive and nothing is written', async () => {
  const out = await dos.readText('ESCAPE.OUT');
  assert.equal(withoutPercent(out),
    fileLine('..\\EVIL.TXT', 40, 'refused: not 8.3 names') + fileLine('C:\\WHERE.TXT', 60, 'refused: not 8.3 names') +
    'nothing extracted\r\n');
  assert.deepEqual(percents(out), [0, 0, 0]);
  assert.deepEqual(await pathsUnder('ESCAPE'), ['EXTRACT.EXE']);
  const everything = (await dos.listFiles()).map((f) => f.path);
  for (const stray of ['EVIL.TXT', 'WHERE.TXT', 'OTHER.BIN']) {
    assert.ok(!everything.some((p) => p.endsWith(stray)), `${stray} was written: ${everything.join(', ')}`);
  }
  assert.notEqual(await dos.exitCode('ESCAPE.RC'), 0);
});

test('damaged Deflate streams fail their file, which is deleted, and the rest is written', async () => {
  const lines = (await dos.readText('CORRUPT.OUT')).split('\r\n');
  const row = (line) => withoutPercent(`${line}\r\n`);
  assert.equal(row(lines[0]), fileLine('FARBACK.TXT', 610, 'DAMAGED (bad data)'));
  assert.ok(row(lines[1]).startsWith(fileLine('FLIPPED.TXT', TEXT.length, 'DAMAGED (').slice(0, -2)), lines[1]);
  assert.equal(row(lines[2]), fileLine('LONGER.TXT', 5000, 'DAMAGED (too long)'));
  assert.equal(withoutPercent(lines.slice(3).join('\r\n')), `${fileLine('OK.TXT', 16, 'ok')}3 of 4 files failed\r\n`);
  assert.deepEqual(await pathsUnder('CORRUPT'), ['EXTRACT.EXE', 'OK.TXT']);
  assert.notEqual(await dos.exitCode('CORRUPT.RC'), 0);
});

test('codes are refused where zlib refuses them, and data that ends early stops at once', async () => {
  const failed = CODE_STREAMS.filter((c) => !c.accepted).length + 1;
  assert.deepEqual(CODE_STREAMS.map((c) => c.accepted), [false, false, false, true, true, true]);
  assert.equal(withoutPercent(await dos.readText('CODES.OUT')),
    CODES.map((c) => fileLine(c.name, c.size ?? c.data.length, c.result)).join('') +
    `${failed} of ${CODES.length} files failed\r\n`);
  assert.deepEqual(await pathsUnder('CODES'), ['EXTRACT.EXE', ...CODE_STREAMS.filter((c) => c.accepted).map((c) => c.name)].sort());
  for (const c of CODE_STREAMS.filter((c) => c.accepted)) {
    assert.ok(Buffer.from(await dos.readFile(`CODES/${c.name}`)).equals(c.data), `CODES/${c.name} differs`);
  }
  assert.equal(await dos.exitCode('CODES.RC'), 1);
});

test('a folder that cannot be made fails with its files, and the totals count it', async () => {
  assert.equal(withoutPercent(await dos.readText('BLOCKED.OUT')),
    fileLine('A.TXT', 16, 'ok') + fileLine('SUB\\', 0, 'cannot be created') +
    fileLine('SUB\\C.TXT', 16, 'cannot be created') + '2 of 3 files failed\r\n');
  assert.deepEqual(await pathsUnder('BLOCKED'), ['A.TXT', 'EXTRACT.EXE', 'SUB']);
  assert.equal(await dos.exitCode('BLOCKED.RC'), 1);
});
