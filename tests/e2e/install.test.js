'use strict';
// Whole installations with the real STUB.EXE in DOSBox-X: a payload whose
// output scrolls in the output window while the test looks, copied out,
// run and deleted, then a setup program started directly or as a batch
// file through COMSPEC, or none (NOINST). Also measured: the capture
// stack's deepest use, and the memory a payload gets from the installer
// against the memory it gets when run directly. Every screen checked is
// kept as a PNG under build/e2e-artifacts/.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, saveErrorlevel, Key } = require('./lib');
const { buildPackage, measuringStubBytes, dosProgram, QUIET_PAYLOAD } = require('./support/package');
const { SHADE, filled, put, box, shown, expectScreen: expectInstallScreen } = require('./support/screens');

// Bytes that are not all alike, for a payload that is only copied.
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 31 + (i >> 9)) & 0xff));

// ---- the screen the installer draws ------------------------------------------------

const TITLE = ' Zandorivexal: Self-Extractor ';
const OUTPUT_CAPTION = ' Self-Extractor ';

// The shade, the title bar, and the status box and the error box when
// they have a text.
function installerScreen({ status = null, error = null } = {}) {
  const screen = filled(SHADE);
  const width = TITLE.length + 4;
  const x = Math.floor((80 - width) / 2);
  box(screen, { x, y: 1, width, height: 3, frame: 'single', frameAttr: 0x70, fillAttr: 0x71 });
  put(screen, 2, x + 2, TITLE, 0x71);
  if (status !== null) {
    box(screen, { x: 9, y: 9, width: 62, height: 5, frame: 'double', frameAttr: 0x17, fillAttr: 0x0f });
    put(screen, 11, 9 + Math.floor((62 - status.length) / 2), status, 0x0f);
  }
  if (error !== null) {
    box(screen, { x: 9, y: 17, width: 62, height: 5, frame: 'double', frameAttr: 0x47, fillAttr: 0x0f });
    put(screen, 19, 9 + Math.floor((62 - error.length) / 2), error, 0x0f);
    put(screen, 21, 10, '[ Hit any key ]', 0x47);
  }
  return screen;
}

// The output window over it, with `lines` in its five inner rows.
function withOutputWindow(screen, lines) {
  box(screen, { x: 3, y: 16, width: 74, height: 7, frame: 'single', frameAttr: 0x71, fillAttr: 0x07 });
  put(screen, 16, 3 + Math.floor((74 - OUTPUT_CAPTION.length) / 2), OUTPUT_CAPTION, 0x74);
  lines.forEach((line, i) => put(screen, 17 + i, 4, line, 0x07));
  return screen;
}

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

test('a payload scrolls in the output window, is deleted, and the setup program runs', async () => {
  const setup = buildPackage({ payload: dosProgram('SLOWCHAT'), setupName: 'MARKER.EXE' });
  await withDos({
    files: [
      { path: 'SETUP.EXE', contents: setup }, { path: 'DEST/MARKER.EXE', contents: dosProgram('MARKER') },
      // An older, longer file of the payload's name: replaced once the user agrees.
      { path: 'DEST/PAYLOAD.EXE', contents: bytePattern(40000) },
    ],
    commands: ['cd DEST', 'C:\\SETUP.EXE', saveErrorlevel('EXIT.TXT'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', 'dialog');
    await dos.press(Key.Enter);
    await dos.waitForText('PAYLOAD.EXE exists. Overwrite Y/n ?', { row: 11, timeout: 30000, name: 'install-overwrite' });
    await dos.type('y');

    await dos.waitForText(SLOWCHAT_WAITING[4], { row: 21, timeout: 30000, name: 'install-slowchat' });
    const expected = withOutputWindow(installerScreen({ status: 'Extracting files...' }), SLOWCHAT_WAITING);
    await expectScreen(dos, expected, 'slowchat-waiting');
    const withCursor = await dos.waitForScreen((s) => s.cursor !== null, { name: 'install-slowchat-cursor' });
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

// The measuring build of the stub writes how much of the capture's 256-byte
// stack the deepest character used; CHATTY's 20 lines scroll the window.
test('the capture stack holds the deepest character of a scrolling payload', async (t) => {
  const setup = buildPackage({ payload: dosProgram('CHATTY'), stub: measuringStubBytes() });
  await withDos({
    files: [{ path: 'SETUP.EXE', contents: setup }],
    commands: ['md DEST', 'cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', 'dialog-stack');
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('DEST/README.TXT'), 'Written by CHATTY.\r\n', 'the payload ran');
    const used = (await dos.readText('DEST/STACKUSE.TXT')).match(/^(\d+)\r\n$/);
    assert.ok(used, 'STACKUSE.TXT holds one number');
    const bytes = Number(used[1]);
    t.diagnostic(`capture stack: ${bytes} of 256 bytes used by the deepest character`);
    assert.ok(bytes > 0 && bytes < 256, `${bytes} bytes`);
  });
});

test('a batch setup program through COMSPEC, then NOINST; the memory a payload gets', async (t) => {
  const batch = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'INSTALL.BAT' });
  const memprobe = dosProgram('MEMPROBE');
  const noinst = buildPackage({ payload: memprobe, payloadName: 'MEMPROBE.EXE', setupName: 'NOINST' });
  await withDos({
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
    const paragraphs = async (file) => {
      const m = (await dos.readText(file)).match(/^(\d+)\r\n$/);
      assert.ok(m, `${file} holds one number`);
      return Number(m[1]);
    };
    const underInstaller = await paragraphs('MEMI/MEM.TXT');
    const direct = await paragraphs('DIRECT/MEM.TXT');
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
