'use strict';
// The QEMU backend itself (lib/qemu.js), proved on our own fixture programs
// under FreeDOS: files in and out, exit codes, keys with their scan codes
// from a real BIOS, the screen and the cursor read from video memory, and
// every QEMU process ended by its pid whatever the test does.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const {
  bootQemu, withQemu, endAllQemu, saveErrorlevel, fixture, Key, screenFromVideoMemory, compareScreen,
  assertScreen, formatDiff,
} = require('./lib');
const { typeRows, wrongRows } = require('./support/keys_txt');

after(endAllQemu);

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// What BYTES.COM writes: 00h..FFh, CR, LF.
const ALL_BYTES = Uint8Array.from([...Array(256).keys(), 0x0d, 0x0a]);

test('FreeDOS runs the commands from C:, files come back byte for byte with their exit codes', async () => {
  const commands = [];
  for (const code of [0, 7, 200, 255]) commands.push(`BYTES.COM ${code} >OUT${code}.TXT`, saveErrorlevel(`RC${code}.TXT`));
  commands.push('cd SUB', '..\\BYTES.COM 42 >OUT.TXT', saveErrorlevel('SUB/RC.TXT'), 'cd \\', 'ver /r >VER.TXT');
  await withQemu({ files: [fixture('bytes'), { path: 'sub/keep.txt', contents: 'kept\r\n' }], commands }, async (dos) => {
    await dos.waitForEnd();
    for (const code of [0, 7, 200, 255]) {
      assert.deepEqual(await dos.readFile(`OUT${code}.TXT`), ALL_BYTES, `output of BYTES.COM ${code}`);
      assert.equal(await dos.exitCode(`RC${code}.TXT`), code);
    }
    assert.deepEqual(await dos.readFile('sub\\out.txt'), ALL_BYTES);
    assert.equal(await dos.exitCode('SUB/RC.TXT'), 42);
    assert.equal(await dos.readText('SUB/KEEP.TXT'), 'kept\r\n');
    assert.match(await dos.readText('VER.TXT'), /DOS version 7\.10/, 'the DOS is FreeDOS');
    const listed = await dos.listFiles();
    assert.deepEqual(listed.find((f) => f.path === 'SUB'), { path: 'SUB', dir: true });
    assert.deepEqual(listed.find((f) => f.path === 'SUB/OUT.TXT'), { path: 'SUB/OUT.TXT', size: 258 });
    await assert.rejects(dos.readFile('NONE.TXT'), /NONE\.TXT does not exist; C: holds .*OUT0\.TXT/);
  });
});

// Each typed key as KEYS.COM reads it from SeaBIOS: [label, keys, character, scan code].
const TYPED = [
  ['a', 'a', 0x61, 0x1e], ['Z', 'Z', 0x5a, 0x2c], ['0', '0', 0x30, 0x0b], ['!', '!', 0x21, 0x02],
  ['space', ' ', 0x20, 0x39], [':', ':', 0x3a, 0x27], ['backslash', '\\', 0x5c, 0x2b], ['~', '~', 0x7e, 0x29],
  ['Enter', Key.Enter, 0x0d, 0x1c], ['Backspace', Key.Backspace, 0x08, 0x0e], ['F1', Key.F1, 0x00, 0x3b],
  ['F10', Key.F10, 0x00, 0x44], ['Left', Key.Left, 0x00, 0x4b], ['Home', Key.Home, 0x00, 0x47],
  ['Del', Key.Del, 0x00, 0x53], ['Ctrl+C', [Key.LCtrl, Key.C], 0x03, 0x2e], ['Alt+X', [Key.LAlt, Key.X], 0x00, 0x2d],
];

test('typed keys reach a program with their characters and scan codes; the cursor is read back', async () => {
  await withQemu({ files: [fixture('keys')], commands: ['KEYS.COM >KEYS.TXT'] }, async (dos) => {
    await dos.waitForText('Keys:', { row: 0, col: 0, timeout: 20000 });
    await dos.type('Hi!');
    await dos.waitForScreen((s) => s.line(0).startsWith('Keys:Hi!'));
    // The BIOS writes the character, then moves the cursor: a screen read
    // in between is real, but the one after has the cursor where it stays.
    await new Promise((resolve) => setTimeout(resolve, 200));
    const screen = await dos.screen();
    assert.deepEqual(screen.cursor, { row: 0, col: 8 });
    assert.deepEqual(screen.cell(0, 5), { ch: 0x48, attr: 0x07, fg: 7, bg: 0, blink: false, cursor: false });
    await typeRows(dos, TYPED);
    await dos.press(Key.Esc);
    await dos.waitForEnd();
    const got = await dos.readFile('KEYS.TXT');
    const rows = [['H', 'H', 0x48, 0x23], ['i', 'i', 0x69, 0x17], ['!', '!', 0x21, 0x02], ...TYPED, ['Esc', Key.Esc, 0x1b, 0x01]];
    assert.deepEqual(wrongRows(got, rows), []);
    assert.equal(got.length, 2 * rows.length);
  });
});

test('the screen is read from video memory byte for byte, blink bit and hidden cursor included', async () => {
  await withQemu({ files: [fixture('cells')], commands: ['CELLS.COM >NUL'] }, async (dos) => {
    const pattern = new Uint8Array(4000);
    for (let i = 0; i < 2000; i++) {
      pattern[2 * i] = i & 0xff;
      pattern[2 * i + 1] = (i + 19 * (i >> 8)) & 0x7f;
    }
    const expected = screenFromVideoMemory(pattern);
    await dos.waitForScreen((s) => compareScreen(s, expected).length === 0, { timeout: 20000 });
    // CELLS.COM hides the cursor after it has filled the screen.
    await new Promise((resolve) => setTimeout(resolve, 200));
    const screen = await dos.screen();
    assertScreen(screen, expected);
    assert.equal(screen.cursor, null, 'CELLS.COM hides the cursor');
    // Exact: 00h is not a blank 20h here, and bit 7 is not ignored.
    const changed = Uint8Array.from(pattern);
    changed[2 * 32] = 0x00;
    changed[2 * 1500 + 1] |= 0x80;
    const expectedChanged = screenFromVideoMemory(changed);
    const diffs = compareScreen(screen, expectedChanged);
    assert.deepEqual(diffs.map((d) => [d.row, d.col]), [[0, 32], [18, 60]]);
    assert.match(formatDiff(diffs, screen, expectedChanged), /\(18,60\) expected .* attr ..h, seen .* attr ..h/);
    await dos.press(Key.Enter);
    await dos.waitForEnd();
  });
});

test('QEMU is ended by its pid when the body fails, when its lifetime is over, and when node exits', async () => {
  let pid = null;
  await assert.rejects(withQemu({ files: [fixture('keys')], commands: ['KEYS.COM'] }, async (dos) => {
    pid = dos.pid;
    await dos.waitForText('Keys:', { row: 0, timeout: 20000 });
    assert.ok(alive(pid), 'QEMU runs while the body runs');
    throw new Error('the body failed');
  }), /the body failed/);
  assert.ok(!alive(pid), `QEMU (pid ${pid}) still runs`);

  const dos = await bootQemu({ files: [fixture('keys')], commands: ['KEYS.COM'], lifetime: 4000 });
  try {
    await assert.rejects(dos.waitForEnd({ timeout: 20000 }), /ran longer than its lifetime of 4000 ms/);
    assert.ok(!alive(dos.pid));
  } finally {
    await dos.close();
  }

  // A node process that boots QEMU and exits without closing it.
  const script = `const { bootQemu, fixture } = require(${JSON.stringify(`${__dirname}/lib`)});
    bootQemu({ files: [fixture('keys')], commands: ['KEYS.COM'] }).then((dos) => {
      console.log(dos.pid); setTimeout(() => process.exit(0), 500); });`;
  const run = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8', timeout: 30000 });
  const orphan = Number(run.stdout.trim());
  assert.ok(orphan > 0, `the child printed a pid: ${run.stdout} ${run.stderr}`);
  // Killed, it may stay a zombie for a moment until it is reaped.
  for (let i = 0; i < 50 && alive(orphan); i++) await new Promise((resolve) => setTimeout(resolve, 100));
  assert.ok(!alive(orphan), `QEMU (pid ${orphan}) outlived the node process that started it: ` +
    `${spawnSync('ps', ['-o', 'stat=', '-p', String(orphan)], { encoding: 'utf8' }).stdout}`);
});
