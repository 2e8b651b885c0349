'use strict';
// The sample extractor (build/dos/payloads/EXTRACT.EXE) with archives
// appended, run directly in DOSBox-X, each from its own folder of C:: the
// files it writes, its output, its exit code, and that a damaged file or a
// name that leads out of the folder makes it fail without writing there.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { boot, saveErrorlevel, paths } = require('./lib');

const EXTRACTOR = fs.readFileSync(path.join(paths.dosBuildDir, 'payloads', 'EXTRACT.EXE'));

// The extractor followed by an archive of `files` ({name, data, badCrc}):
// "XAR1", version 1, count, 24-byte index entries, then the data.
function extractorWith(files) {
  const header = Buffer.alloc(8);
  header.write('XAR1', 0, 'latin1');
  header.writeUInt16LE(1, 4);
  header.writeUInt16LE(files.length, 6);
  const index = files.map(({ name, data, badCrc }) => {
    const entry = Buffer.alloc(24);
    entry.write(name, 0, 'latin1');
    entry.writeUInt32LE(data.length, 16);
    entry.writeUInt32LE((zlib.crc32(data) ^ (badCrc ? 0x80 : 0)) >>> 0, 20);
    return entry;
  });
  return new Uint8Array(Buffer.concat([EXTRACTOR, header, ...index, ...files.map((f) => f.data)]));
}

function pattern(size, seed) {
  const data = Buffer.alloc(size);
  for (let i = 0; i < size; i++) data[i] = (i * 13 + seed + (i >> 8)) & 0xff;
  return data;
}

// Beyond 64 KiB, so offsets and sizes need all 32 bits.
const BIG = pattern(70000, 1);
const README = Buffer.from('Read me first.\r\n', 'latin1');
const OTHER = pattern(300, 2);

const GOOD_FILES = [
  { name: 'BIG.DAT', data: BIG },
  { name: 'EMPTY', data: Buffer.alloc(0) },
  { name: 'README.TXT', data: README },
];
const DAMAGED_FILES = [
  { name: 'BIG.DAT', data: BIG, badCrc: true },
  { name: 'README.TXT', data: README },
];
const ESCAPING_FILES = [
  { name: '..\\EVIL.TXT', data: pattern(40, 3) },
  { name: '\\ROOT.TXT', data: pattern(50, 4) },
  { name: 'D:WHERE.TXT', data: pattern(60, 5) },
  { name: 'OTHER.BIN', data: OTHER },
];

// Each case runs in its folder with output and exit code saved at the root.
const CASES = ['GOOD', 'DAMAGED', 'ESCAPE'];

let dos;

before(async () => {
  dos = await boot({
    atlas: false,
    files: [
      { path: 'GOOD/EXTRACT.EXE', contents: extractorWith(GOOD_FILES) },
      { path: 'DAMAGED/EXTRACT.EXE', contents: extractorWith(DAMAGED_FILES) },
      { path: 'ESCAPE/EXTRACT.EXE', contents: extractorWith(ESCAPING_FILES) },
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

async function filesIn(folder) {
  return (await dos.listFiles()).filter((f) => path.posix.dirname(f.path) === folder)
    .map((f) => path.posix.basename(f.path)).sort();
}

test('every file is written with its bytes, one line each, and the exit code is 0', async () => {
  assert.equal(await dos.readText('GOOD.OUT'),
    '  BIG.DAT           70000 bytes ok\r\n' +
    '  EMPTY                 0 bytes ok\r\n' +
    '  README.TXT           16 bytes ok\r\n' +
    '3 files extracted\r\n');
  assert.deepEqual(await filesIn('GOOD'), ['BIG.DAT', 'EMPTY', 'EXTRACT.EXE', 'README.TXT']);
  for (const { name, data } of GOOD_FILES) {
    assert.ok(Buffer.from(await dos.readFile(`GOOD/${name}`)).equals(data), `GOOD\\${name} differs`);
  }
  assert.equal(await dos.exitCode('GOOD.RC'), 0);
});

test('a CRC-32 that does not match is reported and the exit code is nonzero', async () => {
  assert.equal(await dos.readText('DAMAGED.OUT'),
    '  BIG.DAT           70000 bytes DAMAGED (CRC mismatch)\r\n' +
    '  README.TXT           16 bytes ok\r\n' +
    '1 of 2 files failed\r\n');
  assert.ok(Buffer.from(await dos.readFile('DAMAGED/README.TXT')).equals(README));
  assert.notEqual(await dos.exitCode('DAMAGED.RC'), 0);
});

test('names with a path or a drive are refused and nothing lands outside the folder', async () => {
  assert.equal(await dos.readText('ESCAPE.OUT'),
    '  ..\\EVIL.TXT  refused (not a plain DOS file name)\r\n' +
    '  \\ROOT.TXT    refused (not a plain DOS file name)\r\n' +
    '  D:WHERE.TXT  refused (not a plain DOS file name)\r\n' +
    '  OTHER.BIN           300 bytes ok\r\n' +
    '3 of 4 files failed\r\n');
  // The refused entries' data was skipped: the last file has its own bytes.
  assert.ok(Buffer.from(await dos.readFile('ESCAPE/OTHER.BIN')).equals(OTHER));
  assert.deepEqual(await filesIn('ESCAPE'), ['EXTRACT.EXE', 'OTHER.BIN']);
  const everything = (await dos.listFiles()).map((f) => f.path);
  for (const stray of ['EVIL.TXT', 'ROOT.TXT', 'WHERE.TXT']) {
    assert.ok(!everything.some((p) => p.endsWith(stray)), `${stray} was written: ${everything.join(', ')}`);
  }
  assert.notEqual(await dos.exitCode('ESCAPE.RC'), 0);
});
