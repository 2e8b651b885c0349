'use strict';
// Whole installations with the real STUB.EXE in DOSBox-X: a payload whose
// output scrolls in the output window while the test looks, copied out,
// run and deleted, then a setup program started directly or as a batch
// file through COMSPEC, or none (NOINST). DOSBox-X runs with its [dos]
// settings as shipped, and once more with ANSI.SYS off for a DOS that calls
// int 29h. Also measured: the capture stack's deepest use, and the memory a payload gets from the installer
// against the memory it gets when run directly. Every screen checked is
// kept as a PNG under build/e2e-artifacts/.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, saveErrorlevel, fixture, Key } = require('./lib');
const { buildPackage, measuringStubBytes, dosProgram, QUIET_PAYLOAD } = require('./support/package');
const { stackSizes } = require('./support/stacks');
const { numberIn } = require('./support/figures');
const {
  shown, installerScreen, withOutputWindow, differingRows, expectScreen: expectInstallScreen,
} = require('./support/screens');

// Bytes that are not all alike, for a payload that is only copied.
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 31 + (i >> 9)) & 0xff));

// DOSBox-X's [dos] settings as it ships them: ANSI.SYS on, and then DOS never
// calls int 29h, so the capture must take the payload's output at int 21h.
// The harness turns ANSI.SYS off unless told otherwise; the runs that keep
// it off are the ones where DOS hands console output to int 29h. With
// ANSI.SYS on, turbo stays off, as shipped too: with both on the emulator
// died in its shell's start-up in 5 of 40 boots (0 of 70 without turbo).
const AS_SHIPPED = { settings: { dos: { 'ansi.sys': 'true' } }, turbo: false };
const CONSOLES = [
  { name: 'as shipped', options: AS_SHIPPED, tag: '' },
  { name: 'ansi.sys=false, DOS calls int 29h', options: {}, tag: '-int29' },
];

const expectScreen = (dos, expected, name) => expectInstallScreen(dos, expected, `install-${name}`);
const fieldShows = (dos, dir, name) => dos.waitForText(shown(`[${dir} `), { row: 13, timeout: 30000, name: `install-${name}` });

async function filesUnder(dos, dir) {
  return (await dos.listFiles()).filter((f) => f.path.startsWith(`${dir}/`)).map((f) => f.path.slice(dir.length + 1));
}

// ---- the tests ------------------------------------------------------------------

// SLOWCHAT prints ten lines and one of 90 characters, then waits for a key
// with its last line open at the bottom of the window.
const LONG_LINE = 'SLOWCHAT long line: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!#$%&()*';
const SLOWCHAT_WAITING = [
  'SLOWCHAT line 09 of 10', 'SLOWCHAT line 10 of 10', LONG_LINE.slice(0, 72), LONG_LINE.slice(72),
  'SLOWCHAT waits for a key',
];

for (const consoleKind of CONSOLES) {
test(`a payload scrolls in the output window, is deleted, and the setup program runs (${consoleKind.name})`, async () => {
  const tag = consoleKind.tag;
  const setup = buildPackage({ payload: dosProgram('SLOWCHAT'), setupName: 'MARKER.EXE' });
  await withDos({
    ...consoleKind.options,
    files: [
      { path: 'SETUP.EXE', contents: setup }, { path: 'DEST/MARKER.EXE', contents: dosProgram('MARKER') },
      // An older, longer file of the payload's name: replaced once the user agrees.
      { path: 'DEST/PAYLOAD.EXE', contents: bytePattern(40000) },
    ],
    commands: ['cd DEST', 'C:\\SETUP.EXE', saveErrorlevel('EXIT.TXT'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', `dialog${tag}`);
    await dos.press(Key.Enter);
    await dos.waitForText('PAYLOAD.EXE exists. Overwrite Y/n ?', { row: 11, timeout: 30000, name: 'install-overwrite' });
    await dos.type('y');

    await dos.waitForText(SLOWCHAT_WAITING[4], { row: 21, timeout: 30000, name: `install-slowchat${tag}` });
    const expected = withOutputWindow(installerScreen({ status: 'Extracting files...' }), SLOWCHAT_WAITING);
    await expectScreen(dos, expected, `slowchat-waiting${tag}`);
    const withCursor = await dos.waitForScreen((s) => s.cursor !== null, { name: `install-slowchat-cursor${tag}` });
    assert.deepEqual(withCursor.cursor, { row: 21, col: 28 }, 'the cursor follows the output');

    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
    assert.deepEqual(await filesUnder(dos, 'DEST'),
      ['KEY.TXT', 'MARKER.EXE', 'MARKER.TXT', 'SLOWCHAT.TXT'], 'the payload copy is gone');
    assert.equal(await dos.readText('DEST/SLOWCHAT.TXT'), 'Written by SLOWCHAT.\r\n');
    assert.equal(await dos.readText('DEST/KEY.TXT'), '3920\r\n', 'the key typed reached the payload');
    assert.equal(await dos.readText('DEST/MARKER.TXT'), 'tail=[]\r\n', 'the setup program ran with an empty tail');
    assert.equal(await dos.exitCode('EXIT.TXT'), 0, 'status 0 although MARKER ends with 3');
  });
});
}

// The measuring build of the stub writes how much of the capture's private
// stack the deepest character used (its own use, with room for the margin); CHATTY's 20 lines scroll the window.
// As shipped, every character comes through int 21h; with ansi.sys=false
// through int 29h.
for (const consoleKind of CONSOLES) {
test(`the capture stack holds the deepest character of a scrolling payload (${consoleKind.name})`, async (t) => {
  const setup = buildPackage({ payload: dosProgram('CHATTY'), stub: measuringStubBytes() });
  await withDos({
    ...consoleKind.options,
    files: [{ path: 'SETUP.EXE', contents: setup }],
    commands: ['md DEST', 'cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', `dialog-stack${consoleKind.tag}`);
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('DEST/README.TXT'), 'Written by CHATTY.\r\n', 'the payload ran');
    const used = (await dos.readText('DEST/STACKUSE.TXT')).match(/^(\d+)\r\n$/);
    assert.ok(used, 'STACKUSE.TXT holds one number');
    const bytes = Number(used[1]);
    const size = stackSizes().capture;
    t.diagnostic(`capture stack (${consoleKind.name}): ${bytes} of ${size} bytes used by the deepest character`);
    assert.ok(bytes > 0 && bytes + stackSizes().margin <= size, `${bytes} bytes, and the margin, in ${size}`);
  });
});
}

// Output to a redirected handle or to NUL is not console output: the
// payload's lines land in the file byte for byte (the installer's own probe
// of the console adds nothing there), and the window stays empty.
// SCRDUMP.COM keeps the screen as each program ends: CHATTY, the installer,
// CHATTY, the installer.
for (const consoleKind of CONSOLES) {
test(`a payload writing to a redirected handle or to NUL leaves the window empty (${consoleKind.name})`, async () => {
  const setup = buildPackage({ payload: dosProgram('CHATTY') });
  await withDos({
    ...consoleKind.options,
    files: [{ path: 'SETUP.EXE', contents: setup }, fixture('scrdump')],
    commands: [
      'SCRDUMP.COM',
      'md TOFILE', 'cd TOFILE', 'C:\\SETUP.EXE >C:\\OUT.TXT', 'cd \\',
      'md TONUL', 'cd TONUL', 'C:\\SETUP.EXE >NUL', 'cd \\',
    ],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\TOFILE', `redirected-dialog${consoleKind.tag}`);
    await dos.press(Key.Enter);
    await fieldShows(dos, 'C:\\TONUL', `nul-dialog${consoleKind.tag}`);
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });

    const lines = Array.from({ length: 20 }, (_, i) => `line ${String(i + 1).padStart(2, '0')} of 20 from CHATTY\r\n`);
    assert.equal(await dos.readText('OUT.TXT'), `${lines.join('')}files written\r\n`);
    for (const [dir, dump] of [['TOFILE', 'SCREEN0.BIN'], ['TONUL', 'SCREEN2.BIN']]) {
      assert.equal(await dos.readText(`${dir}/README.TXT`), 'Written by CHATTY.\r\n', `the payload ran in ${dir}`);
      const rows = differingRows(await dos.readFile(dump), withOutputWindow(installerScreen({ status: 'Extracting files...' }), []));
      assert.deepEqual(rows, [], `the screen as CHATTY ended in ${dir}:\n${rows.join('\n')}`);
    }
  });
});
}

test('a batch setup program through COMSPEC, then NOINST; the memory a payload gets', async (t) => {
  const batch = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'INSTALL.BAT' });
  const memprobe = dosProgram('MEMPROBE');
  const noinst = buildPackage({ payload: memprobe, payloadName: 'MEMPROBE.EXE', setupName: 'NOINST' });
  await withDos({
    ...AS_SHIPPED,
    files: [
      { path: 'BATPKG.EXE', contents: batch }, { path: 'BAT/INSTALL.BAT', contents: '@echo done>BATRAN.TXT\r\n' },
      { path: 'MEMPKG.EXE', contents: noinst }, { path: 'MEMPROBE.EXE', contents: memprobe },
    ],
    commands: [
      'cd BAT', 'C:\\BATPKG.EXE', saveErrorlevel('BAT.RC'), 'cd \\',
      'md MEMI', 'cd MEMI', 'C:\\MEMPKG.EXE', saveErrorlevel('MEMI.RC'), 'cd \\',
      'md DIRECT', 'cd DIRECT', 'C:\\MEMPROBE.EXE >NUL', 'cd \\',
    ],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\BAT', 'batch-dialog');
    await dos.press(Key.Enter);
    await fieldShows(dos, 'C:\\MEMI', 'noinst-dialog');
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual(await filesUnder(dos, 'BAT'), ['BATRAN.TXT', 'INSTALL.BAT']);
    assert.equal(await dos.readText('BAT/BATRAN.TXT'), 'done\r\n', 'the batch file ran');
    assert.equal(await dos.exitCode('BAT.RC'), 0);

    assert.deepEqual(await filesUnder(dos, 'MEMI'), ['MEM.TXT'], 'MEMPROBE ran and its copy is gone');
    assert.equal(await dos.exitCode('MEMI.RC'), 0);
    const underInstaller = await numberIn(dos, 'MEMI/MEM.TXT');
    const direct = await numberIn(dos, 'DIRECT/MEM.TXT');
    t.diagnostic(`largest free block: ${underInstaller} paragraphs (${underInstaller * 16} bytes) under the installer, ` +
      `${direct} paragraphs (${direct * 16} bytes) run directly; the installer keeps ${direct - underInstaller} paragraphs`);
    // The installer keeps its own block (about 28 KiB when measured) and no
    // more: with the 32 KiB copy buffer still held it would pass 32 KiB.
    assert.ok(underInstaller < direct, 'the installer holds some memory');
    assert.ok(direct - underInstaller < 0x800, `the installer holds ${direct - underInstaller} paragraphs`);
  });
});

// Each failure stops at its error box over the screen of its phase; after
// the key the installer ends with status 0.
async function expectErrorBox(dos, expected, name) {
  await dos.waitForText(shown('[ Hit any key ]'), { row: 21, timeout: 30000, name: `install-${name}` });
  await expectScreen(dos, expected, name);
  await dos.type(' ');
}

test('too little free space, and a full floppy: nothing of the payload is left', async () => {
  // The floppy holds FILLER.BIN and about 60 KiB more; the header claims
  // 1,000 bytes, so the check passes and the second chunk is cut short.
  const full = buildPackage({ payload: bytePattern(100000), payloadSize: 1000 });
  const big = buildPackage({ payload: QUIET_PAYLOAD, payloadSize: 5000000 });
  await withDos({
    ...AS_SHIPPED,
    mountOptions: '-freesize 1',
    files: [
      { path: 'ROOMPKG.EXE', contents: big }, { path: 'ROOM/KEEP.TXT', contents: '' },
      { path: 'FULLPKG.EXE', contents: full }, { path: 'FILLER.BIN', contents: bytePattern(300000) },
    ],
    commands: [
      'cd ROOM', 'C:\\ROOMPKG.EXE', saveErrorlevel('ROOM.RC'), 'cd \\',
      'imgmake FLOPPY.IMG -t fd_360 >NUL', 'imgmount a FLOPPY.IMG -t floppy >NUL',
      'copy C:\\FILLER.BIN A:\\ >NUL', 'a:', 'C:\\FULLPKG.EXE', saveErrorlevel('FULL.RC'), 'c:',
      'if exist A:\\FILLER.BIN echo filled>C:\\FILLED.TXT',
      'if not exist A:\\PAYLOAD.EXE echo gone>C:\\GONE.TXT',
    ],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\ROOM', 'room-dialog');
    await dos.press(Key.Enter);
    await expectErrorBox(dos, installerScreen({ error: 'Not enough disk space to create PAYLOAD.EXE' }), 'no-room');

    await fieldShows(dos, 'A:\\', 'full-dialog');
    await dos.press(Key.Enter);
    await expectErrorBox(dos, installerScreen({ status: 'Preparing to extract files...', error: 'Out of disk space' }),
      'disk-full');
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual(await filesUnder(dos, 'ROOM'), ['KEEP.TXT']);
    assert.equal(await dos.exitCode('ROOM.RC'), 0);
    assert.equal(await dos.readText('FILLED.TXT'), 'filled\r\n', 'the floppy was filled');
    assert.equal(await dos.readText('GONE.TXT'), 'gone\r\n', 'no partial payload on the floppy');
    assert.equal(await dos.exitCode('FULL.RC'), 0);
  });
});

test('a setup program that is missing, and a payload name taken by a directory', async () => {
  const missing = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'NOSUCH.EXE' });
  const taken = buildPackage({ payload: QUIET_PAYLOAD });
  await withDos({
    ...AS_SHIPPED,
    files: [
      { path: 'MISSPKG.EXE', contents: missing }, { path: 'MISS/KEEP.TXT', contents: '' },
      { path: 'TAKENPKG.EXE', contents: taken }, { path: 'TAKEN/PAYLOAD.EXE/KEEP.TXT', contents: 'kept\r\n' },
    ],
    commands: [
      'cd MISS', 'C:\\MISSPKG.EXE', saveErrorlevel('MISS.RC'), 'cd \\',
      'cd TAKEN', 'C:\\TAKENPKG.EXE', saveErrorlevel('TAKEN.RC'), 'cd \\',
    ],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\MISS', 'missing-dialog');
    await dos.press(Key.Enter);
    // The screen was cleared for the setup program: the shade and the
    // title bar are drawn again under the box.
    await expectErrorBox(dos, installerScreen({ error: 'Problem executing NOSUCH.EXE' }), 'setup-missing');

    await fieldShows(dos, 'C:\\TAKEN', 'taken-dialog');
    await dos.press(Key.Enter);
    await expectErrorBox(dos, installerScreen({ error: "Can't create PAYLOAD.EXE" }), 'name-taken');
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual(await filesUnder(dos, 'MISS'), ['KEEP.TXT'], 'the payload ran and its copy is gone');
    assert.equal(await dos.exitCode('MISS.RC'), 0);
    assert.deepEqual(await filesUnder(dos, 'TAKEN'), ['PAYLOAD.EXE', 'PAYLOAD.EXE/KEEP.TXT']);
    assert.equal(await dos.readText('TAKEN/PAYLOAD.EXE/KEEP.TXT'), 'kept\r\n');
    assert.equal(await dos.exitCode('TAKEN.RC'), 0);
  });
});

// A program left page 1 shown: the installer shows its screens on page 0,
// and page 1 comes back, cleared, at its end.
test('started while display page 1 is shown, every screen is seen and page 1 is shown again at the end', async () => {
  const missing = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'NOSUCH.EXE' });
  await withDos({
    ...AS_SHIPPED,
    files: [{ path: 'MISSPKG.EXE', contents: missing }, { path: 'MISS/KEEP.TXT', contents: '' }, fixture('page')],
    commands: ['PAGE.COM 1 >BEFORE.TXT', 'cd MISS', 'C:\\MISSPKG.EXE', 'cd \\', 'PAGE.COM >AFTER.TXT'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\MISS', 'page1-dialog');
    await dos.press(Key.Enter);
    await expectErrorBox(dos, installerScreen({ error: 'Problem executing NOSUCH.EXE' }), 'page1-setup-missing');
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('BEFORE.TXT'), 'page=1\r\n');
    assert.equal(await dos.readText('AFTER.TXT'), 'page=1\r\n');
    assert.deepEqual(await filesUnder(dos, 'MISS'), ['KEEP.TXT'], 'the payload ran and its copy is gone');
  });
});
