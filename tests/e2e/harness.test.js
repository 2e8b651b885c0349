'use strict';
// The harness itself, proved on our own fixture programs.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const {
  boot, withDos, EmulatorDied, saveErrorlevel, fixture, Key,
  screenFromVideoMemory, compareScreen, formatDiff, assertScreen, crc32,
} = require('./lib');
const { typeRows, wrongRows } = require('./support/keys_txt');

// What BYTES.COM writes: 00h..FFh, CR, LF.
const ALL_BYTES = Uint8Array.from([...Array(256).keys(), 0x0d, 0x0a]);

test('standard output is read back byte for byte and exit codes are read from ERRORLEVEL', async () => {
  const codes = [0, 1, 9, 10, 99, 100, 128, 200, 254, 255];
  const commands = [];
  for (const code of codes) commands.push(`BYTES.COM ${code} >OUT${code}.TXT`, saveErrorlevel(`RC${code}.TXT`));
  // A saved code replaces the one saved before in the same file.
  commands.push('BYTES.COM 5 >NUL', saveErrorlevel('AGAIN.TXT'),
    'BYTES.COM 3 >NUL', saveErrorlevel('AGAIN.TXT'));
  // A program started from another directory, by a relative path.
  commands.push('cd SUB', '..\\BYTES.COM 42 >OUT.TXT', saveErrorlevel('SUB/RC.TXT'), 'cd \\');

  // Booted without the retry: each of these 14 programs ends with its
  // standard output redirected to a file it wrote, which kills an emulator
  // without CLOSEALL.COM about one time in five.
  const dos = await boot({ files: [fixture('bytes'), { path: 'SUB/KEEP.TXT', contents: 'x' }], commands });
  try {
    await dos.waitForEnd();
    for (const code of codes) {
      assert.deepEqual(await dos.readFile(`OUT${code}.TXT`), ALL_BYTES, `output of BYTES.COM ${code}`);
      assert.equal(await dos.exitCode(`RC${code}.TXT`), code, `exit code of BYTES.COM ${code}`);
    }
    assert.equal(await dos.exitCode('AGAIN.TXT'), 3);
    assert.deepEqual(await dos.readFile('sub\\out.txt'), ALL_BYTES);
    assert.equal(await dos.exitCode('SUB/RC.TXT'), 42);

    const listed = await dos.listFiles();
    assert.deepEqual(listed.find((f) => f.path === 'SUB'), { path: 'SUB', dir: true });
    assert.deepEqual(listed.find((f) => f.path === 'SUB/OUT.TXT'), { path: 'SUB/OUT.TXT', size: 258 });
    // A missing file is refused before the emulator is asked for it, so the
    // name stays readable once the program writes it.
    await assert.rejects(dos.readFile('NONE.TXT'), /NONE\.TXT does not exist; C: holds .*OUT0\.TXT/);
    assert.ok(!listed.some((f) => f.path === 'CLOSEALL.COM'), 'the harness leaves C: as the test made it');
  } finally {
    await dos.close();
  }
});

// Each typed key as KEYS.COM reads it from the BIOS: [label, keys, character, scan code].
const TYPED = [
  ['a', 'a', 0x61, 0x1e], ['Z', 'Z', 0x5a, 0x2c], ['0', '0', 0x30, 0x0b], ['!', '!', 0x21, 0x02],
  ['space', ' ', 0x20, 0x39], [',', ',', 0x2c, 0x33], ['.', '.', 0x2e, 0x34], ['-', '-', 0x2d, 0x0c],
  ['_', '_', 0x5f, 0x0c], [';', ';', 0x3b, 0x27], [':', ':', 0x3a, 0x27], ['backslash', '\\', 0x5c, 0x2b],
  ['"', '"', 0x22, 0x28], ['?', '?', 0x3f, 0x35], ['~', '~', 0x7e, 0x29], ['{', '{', 0x7b, 0x1a],
  ['=', '=', 0x3d, 0x0d], ['Enter', Key.Enter, 0x0d, 0x1c], ['Tab', Key.Tab, 0x09, 0x0f],
  ['Backspace', Key.Backspace, 0x08, 0x0e], ['F1', Key.F1, 0x00, 0x3b], ['F10', Key.F10, 0x00, 0x44],
  ['Up', Key.Up, 0x00, 0x48], ['Down', Key.Down, 0x00, 0x50], ['Left', Key.Left, 0x00, 0x4b],
  ['Right', Key.Right, 0x00, 0x4d], ['Home', Key.Home, 0x00, 0x47], ['End', Key.End, 0x00, 0x4f],
  ['PgUp', Key.PgUp, 0x00, 0x49], ['PgDn', Key.PgDn, 0x00, 0x51], ['Ins', Key.Ins, 0x00, 0x52],
  ['Del', Key.Del, 0x00, 0x53], ['Ctrl+C', [Key.LCtrl, Key.C], 0x03, 0x2e],
  ['Alt+X', [Key.LAlt, Key.X], 0x00, 0x2d],
];

test('typed keys reach the program with their characters and scan codes', async () => {
  await withDos({ files: [fixture('keys')], commands: ['KEYS.COM >KEYS.TXT'] }, async (dos) => {
    await dos.waitForText('Keys:', { row: 0, col: 0 });
    await dos.type('Hello, World!');
    // The echo and the cursor right after it (it blinks: wait for a frame
    // that shows it).
    const screen = await dos.waitForScreen((s) => s.line(0).startsWith('Keys:Hello, World!') && s.cursor);
    assert.deepEqual(screen.cursor, { row: 0, col: 18 });
    assert.deepEqual(screen.cell(0, 5), { ch: 0x48, fg: 7, bg: 0, blink: null, cursor: false });

    await typeRows(dos, TYPED);
    await dos.press(Key.Esc);
    await dos.waitForEnd();

    const got = await dos.readFile('KEYS.TXT');
    const expected = [...'Hello, World!'].map((c) => c.charCodeAt(0));
    assert.deepEqual(Array.from(got.subarray(0, 26).filter((_, i) => i % 2 === 0)), expected);
    const rows = [...TYPED, ['Esc', Key.Esc, 0x1b, 0x01]];
    assert.deepEqual(wrongRows(got, rows, 26), []);
    assert.equal(got.length, 26 + 2 * rows.length);
  });
});

// What CELLS.COM shows: cell i holds character i mod 256 with attribute
// (i + 19 * (i div 256)) mod 128.
function cellsPattern() {
  const bytes = new Uint8Array(4000);
  for (let i = 0; i < 2000; i++) {
    bytes[2 * i] = i & 0xff;
    bytes[2 * i + 1] = (i + 19 * (i >> 8)) & 0x7f;
  }
  return bytes;
}

// Reads a PNG back: chunks with their CRCs checked, pixels of an 8-bit RGB
// image without filtering.
function readPng(file) {
  const data = fs.readFileSync(file);
  assert.deepEqual([...data.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const chunks = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    assert.equal(data.readUInt32BE(at + 8 + length), crc32(data.subarray(at + 4, at + 8 + length)),
      `CRC of the ${type} chunk`);
    chunks.push({ type, body });
    at += 12 + length;
  }
  assert.deepEqual(chunks.map((c) => c.type), ['IHDR', 'IDAT', 'IEND']);
  const ihdr = chunks[0].body;
  const width = ihdr.readUInt32BE(0);
  const height = ihdr.readUInt32BE(4);
  assert.deepEqual([...ihdr.subarray(8)], [8, 2, 0, 0, 0]);
  const raw = zlib.inflateSync(chunks[1].body);
  assert.equal(raw.length, (width * 3 + 1) * height);
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    assert.equal(raw[y * (width * 3 + 1)], 0, `filter of row ${y}`);
    rgb.set(raw.subarray(y * (width * 3 + 1) + 1, (y + 1) * (width * 3 + 1)), y * width * 3);
  }
  return { width, height, rgb };
}

test('the screen decodes exactly, and screenshots are written as PNG', async (t) => {
  await withDos({ files: [fixture('cells')], commands: ['CELLS.COM >NUL'] }, async (dos) => {
    await dos.waitForStdout('READY');
    const pattern = cellsPattern();
    const expected = screenFromVideoMemory(pattern);
    const screen = await dos.waitForScreen((s) => compareScreen(s, expected).length === 0, { timeout: 5000 });

    await t.test('every character in every colour pair', () => {
      assertScreen(screen, expected);
      assert.equal(screen.cursor, null);
    });

    await t.test('cells that look alike compare equal', () => {
      const alike = Uint8Array.from(pattern);
      const substitutions = [];
      for (let i = 0; i < 2000; i++) {
        const ch = alike[2 * i];
        const attr = alike[2 * i + 1];
        const fg = attr & 15;
        const bg = attr >> 4;
        if (ch === 0x00) alike[2 * i] = 0xff;
        else if (ch === 0x20) alike[2 * i] = 0x00;
        else if (ch === 0xdb && fg < 8) { alike[2 * i] = 0x20; alike[2 * i + 1] = (fg << 4) | 0x0f; }
        else if ((ch === 0xdc || ch === 0xdd) && fg < 8) { alike[2 * i] = ch + (ch === 0xdc ? 3 : 1); alike[2 * i + 1] = (fg << 4) | bg; }
        else if (i >= 1024) alike[2 * i + 1] |= 0x80; // blink: not a brighter background
        else continue;
        substitutions.push(i);
      }
      assert.ok(substitutions.length > 900);
      assertScreen(screen, screenFromVideoMemory(alike));
    });

    await t.test('differences are found and reported where they are', () => {
      const changed = Uint8Array.from(pattern);
      // [row, column, character, attribute], each different from the pattern.
      const cells = [[0, 65, 0x42, 0x41], [7, 3, 0x33, 0x0e], [12, 40, 0xe8, 0x47], [24, 79, 0x20, 0x54]];
      for (const [row, col, ch, attr] of cells) changed.set([ch, attr], 2 * (row * 80 + col));
      const expectedChanged = screenFromVideoMemory(changed);
      const diffs = compareScreen(screen, expectedChanged);
      assert.deepEqual(diffs.map((d) => [d.row, d.col]), cells.map(([row, col]) => [row, col]));
      const report = formatDiff(diffs, screen, expectedChanged);
      assert.match(report, /^4 cell\(s\) differ/);
      assert.match(report, /\(0,65\) expected "B" 42h fg 1 bg 4, seen "A" 41h fg 1 bg 4/);
      assert.throws(() => assertScreen(screen, expectedChanged), /row 24 expected/);
    });

    await t.test('a screenshot is written as a PNG of its pixels', () => {
      assert.equal(crc32(Buffer.from('123456789', 'latin1')), 0xcbf43926, 'the CRC-32 check value');
      const file = dos.png('harness-cells', screen.shot);
      assert.ok(file.endsWith('build/e2e-artifacts/harness-cells.png'));
      const png = readPng(file);
      assert.equal(png.width, 720);
      assert.equal(png.height, 400);
      assert.ok(Buffer.from(png.rgb).equals(Buffer.from(screen.shot.rgb)), 'pixels');
    });
    await dos.press(Key.Enter);
    await dos.waitForEnd();
  });
});

test('a run whose emulator dies is tried once more, and only once', async () => {
  const options = { files: [fixture('bytes')], commands: ['BYTES.COM 1 >OUT.TXT'], atlas: false };
  const kill = (dos) => dos.kill();

  let runs = 0;
  const result = await withDos(options, async (dos) => {
    runs++;
    await dos.waitForEnd();
    if (runs === 1) {
      await kill(dos);
      await dos.readFile('OUT.TXT'); // rejects: the emulator is gone
    }
    return (await dos.readFile('OUT.TXT')).length;
  });
  assert.equal(runs, 2);
  assert.equal(result, 258);

  runs = 0;
  await assert.rejects(withDos(options, async (dos) => {
    runs++;
    await kill(dos);
    await dos.waitForEnd();
  }), EmulatorDied);
  assert.equal(runs, 2);
});

// The environment without what makes a node --test started from a test
// report to that test's runner instead of running on its own.
function withoutTestContext() {
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;
  return env;
}

test('the report numbers every test, subtests included, and its plan says as many', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'e2e-report-'));
  try {
    fs.writeFileSync(path.join(dir, 'a.test.js'), [
      "const test = require('node:test');",
      "test('parent', async (t) => { await t.test('child one', () => {}); await t.test('child two', () => {}); });",
      "test('says', (t) => { t.diagnostic('a figure: 12'); });",
      "test('fails', () => { throw new Error('the reason'); });",
    ].join('\n'));
    const run = spawnSync(process.execPath, ['--test', `--test-reporter=${path.join(__dirname, 'lib', 'reporter.js')}`,
      '--test-reporter-destination=stdout', 'a.test.js'], { cwd: dir, encoding: 'utf8', env: withoutTestContext() });
    const lines = run.stdout.split('\n');
    assert.notEqual(run.status, 0, 'a failure fails the run');
    assert.deepEqual(lines.filter((l) => /^(not )?ok /.test(l)).map((l) => l.replace(/ \(\d+\.\d s\)$/, '')), [
      'ok 1 - a.test.js: parent › child one', 'ok 2 - a.test.js: parent › child two', 'ok 3 - a.test.js: parent',
      'ok 4 - a.test.js: says', 'not ok 5 - a.test.js: fails',
    ]);
    assert.ok(lines.includes('# a.test.js: a figure: 12'), run.stdout);
    assert.ok(run.stdout.includes('Error: the reason'), run.stdout);
    assert.ok(lines.includes('1..5'), run.stdout);
    assert.match(run.stdout, /^# 5 tests, 4 passed, 1 failed/m);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Every golden file reads back, and expectGolden passes a screen read from
// memory (as the QEMU backend reads it) that holds the file's own bytes and
// cursor, and fails with the cell and the cursor that differ otherwise.
test('golden screens read back and are compared cell by cell and by cursor', async () => {
  const { goldenDir, readGolden, expectGolden } = require('./lib');
  const { Screen } = require('./lib/screen');
  const names = fs.readdirSync(goldenDir).filter((f) => f.endsWith('.txt')).map((f) => f.slice(0, -4));
  assert.ok(names.length > 0);
  for (const name of names) readGolden(name);

  const golden = readGolden('en-dialog');
  const exactScreen = (change = () => {}) => {
    const cells = golden.cells.map((line, row) => line.map((c, col) => ({
      ...c, fg: c.attr & 15, bg: (c.attr >> 4) & 7, blink: c.attr >= 0x80,
      cursor: Boolean(golden.cursor && golden.cursor.row === row && golden.cursor.col === col),
    })));
    change(cells);
    const screen = new Screen({ rows: 25, cols: 80, cells, atlas: null, shot: null });
    screen.exact = true;
    return screen;
  };
  const dosShowing = (screen) => ({
    waitForScreen: async (predicate, { timeout }) => {
      if (predicate(screen)) return screen;
      throw new Error(`timed out after ${timeout} ms`);
    },
    keepScreen: () => 'not kept',
  });
  await expectGolden(dosShowing(exactScreen()), 'en-dialog');
  const wrongTitle = exactScreen((cells) => { cells[2][30] = { ...cells[2][30], ch: 0x41 }; });
  await assert.rejects(expectGolden(dosShowing(wrongTitle), 'en-dialog', { timeout: 1 }), /\(2,30\) expected "o" 6Fh attr 71h, seen "A" 41h/);
  const noCursor = exactScreen((cells) => { cells[13][7] = { ...cells[13][7], cursor: false }; });
  await assert.rejects(expectGolden(dosShowing(noCursor), 'en-dialog', { timeout: 1 }),
    /cursor expected row 13 column 7, seen hidden/);
});
