'use strict';
// What only a DOS of its own shows, on FreeDOS in QEMU: real critical
// errors (a diskette drive without a diskette, a write-protected
// diskette), which make FreeDOS call int 24h, and Ctrl-C and Ctrl-Break
// typed while the dialog and the payload wait for a key. Each starts with
// the same event without the installer, to show that it happens and what
// DOS does with it then; with the installer nothing ends, no DOS prompt is
// ever on the screen and the installation completes.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { withQemu, endAllQemu, saveErrorlevel, fixture, Key, expectGolden } = require('./lib');
const { buildPackage, dosProgram } = require('./support/package');
const { shown, dialogScreen, withErrorBox, expectScreen: expectInstallScreen } = require('./support/screens');

after(endAllQemu);

const CTRL_C = [Key.LCtrl, Key.C];
const CTRL_BREAK = [Key.LCtrl, Key.Pause];
// DOS's critical-error prompt: FreeDOS's "(A)bort, (I)gnore, (R)etry,
// (F)ail?", and "Abort, Retry, Fail?" and its kin.
const DOS_PROMPT = /\(?A\)?bort|\(?R\)?etry|\(?F\)?ail\?/;

const expectScreen = (dos, expected, name) => expectInstallScreen(dos, expected, `freedos-traps-${name}`);
const fieldShows = (dos, dir, name) =>
  dos.waitForText(shown(`[${dir} `), { row: 13, timeout: 30000, name: `freedos-traps-${name}` });
const promptShown = (screens) => screens.find((s) => s.lines().some((l) => DOS_PROMPT.test(l)));

async function filesUnder(dos, dir) {
  return (await dos.listFiles()).filter((f) => f.path.startsWith(`${dir}/`)).map((f) => f.path.slice(dir.length + 1));
}

// CHATTY writes README.TXT where it runs.
const chattyPackage = () => buildPackage({ payload: dosProgram('CHATTY') });

// Without the installer, DOS asks on the console: the critical error is real.
async function dosAsks(options, command, name) {
  await withQemu({ ...options, commands: [command] }, async (dos) => {
    await dos.waitForScreen((s) => s.lines().some((l) => DOS_PROMPT.test(l)), { timeout: 30000, name: `freedos-traps-${name}` });
  });
}

test('B: without a diskette: the installer answers the critical error, shows Bad directory, and installs elsewhere', async () => {
  await dosAsks({ driveB: 'empty' }, 'dir B:', 'b-prompt');
  await withQemu({
    driveB: 'empty',
    files: [{ path: 'SETUP.EXE', contents: chattyPackage() }, { path: 'DEST/KEEP.TXT', contents: '' }],
    commands: ['cd DEST', 'C:\\SETUP.EXE', saveErrorlevel('SETUP.RC'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', 'b-dialog');
    const from = dos.mark();
    await dos.type('B:\\X\r');
    await expectGolden(dos, 'en-bad-dir');
    await dos.type(' ');
    await fieldShows(dos, 'B:\\X', 'b-field-again');
    await dos.type('C:\\DEST\r');
    await dos.waitForEnd({ timeout: 30000 });
    const prompt = promptShown(dos.screensSeen(from));
    assert.equal(prompt, undefined, `a DOS prompt was on the screen:\n${prompt}`);
    assert.deepEqual(await filesUnder(dos, 'DEST'), ['DATA.BIN', 'KEEP.TXT', 'README.TXT'], 'CHATTY ran; its copy is gone');
    assert.equal(await dos.exitCode('SETUP.RC'), 0);
  });
});

test('a write-protected diskette: no directory and no copy on it, no DOS prompt, then an install elsewhere', async () => {
  const onDiskette = 'on the write-protected diskette\r\n';
  const driveB = { files: [{ path: 'README.TXT', contents: onDiskette }], readOnly: true };
  await dosAsks({ driveB }, 'md B:\\TRY', 'wp-prompt');
  await withQemu({
    driveB,
    files: [{ path: 'SETUP.EXE', contents: chattyPackage() }, { path: 'DEST/KEEP.TXT', contents: '' }],
    commands: ['cd DEST', 'C:\\SETUP.EXE', 'cd \\', 'C:\\SETUP.EXE', saveErrorlevel('SETUP.RC')],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', 'wp-dialog');
    const from = dos.mark();
    await dos.type('B:\\NEW\r');
    await dos.waitForText(shown('Directory not found. Create Y/n ?'), { row: 11, timeout: 10000, name: 'freedos-traps-wp-create' });
    await dos.type('y');
    await expectScreen(dos, withErrorBox(dialogScreen({ field: 'B:\\NEW' }), "Couldn't create directory"), 'wp-mkdir');
    await dos.type(' ');
    await fieldShows(dos, 'B:\\NEW', 'wp-field-again');
    await dos.type('C:\\DEST\r');
    // The second run: the diskette's root exists, but the copy cannot be made there.
    await fieldShows(dos, 'C:\\', 'wp-second-dialog');
    await dos.type('B:\\\r');
    await expectGolden(dos, 'en-cant-create');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
    const prompt = promptShown(dos.screensSeen(from));
    assert.equal(prompt, undefined, `a DOS prompt was on the screen:\n${prompt}`);
    assert.deepEqual(await filesUnder(dos, 'DEST'), ['DATA.BIN', 'KEEP.TXT', 'README.TXT'], 'CHATTY ran; its copy is gone');
    assert.deepEqual((await dos.listFiles('B')).map((f) => f.path), ['README.TXT'], 'nothing was written on B:');
    assert.equal(await dos.readText('B:README.TXT'), onDiskette);
    assert.equal(await dos.exitCode('SETUP.RC'), 0);
  });
});

// TRAPS.COM reads a key through DOS after printing READY; a break DOS acts
// on there ends it before it writes TRAPS.TXT (see fixtures/traps.S).
test('Ctrl-C and Ctrl-Break in the dialog and in the payload\'s DOS key read end nothing', async () => {
  const traps = fixture('traps');
  const pkg = buildPackage({ payload: Buffer.from(traps.contents), payloadName: 'TRAPS.COM', setupName: 'MARKER.EXE' });
  await withQemu({
    files: [traps, { path: 'SETUP.EXE', contents: pkg },
      { path: 'DEST/MARKER.EXE', contents: dosProgram('MARKER') }, { path: 'DEST2/MARKER.EXE', contents: dosProgram('MARKER') }],
    commands: [
      'cls', 'md ALONE1', 'cd ALONE1', 'C:\\TRAPS.COM', 'cd \\', 'cls', 'md ALONE2', 'cd ALONE2', 'C:\\TRAPS.COM', 'cd \\',
      'cd DEST', 'C:\\SETUP.EXE', saveErrorlevel('C1.RC'), 'cd \\',
      'cd DEST2', 'C:\\SETUP.EXE', saveErrorlevel('C2.RC'), 'cd \\',
    ],
  }, async (dos) => {
    // Without the installer: Ctrl-C, then Ctrl-Break, each in TRAPS.COM's
    // key read, ends it, and the shell asks whether to end the batch file.
    for (const keys of [CTRL_C, CTRL_BREAK]) {
      // READY on the first row of a cleared screen: TRAPS.COM waits.
      await dos.waitForScreen((s) => s.textAt(0, 0, 5) === 'READY' && s.line(1).trim() === '',
        { timeout: 30000, name: 'freedos-traps-alone' });
      await dos.press(keys);
      await dos.waitForText('Terminate batch file', { timeout: 10000, name: 'freedos-traps-alone-break' });
      await dos.type('n');
    }

    const runs = [['C:\\DEST', CTRL_C], ['C:\\DEST2', CTRL_BREAK]];
    for (const [dir, keys] of runs) {
      await fieldShows(dos, dir, 'dialog');
      const before = await dos.screen();
      await dos.press(CTRL_C, CTRL_BREAK);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const after = await dos.screen();
      assert.deepEqual(after.cells, before.cells, `the dialog after Ctrl-C and Ctrl-Break:\n${after.render()}`);
      assert.deepEqual(after.cursor, before.cursor);
      await dos.press(Key.Enter);
      await dos.waitForText('READY', { row: 17, timeout: 30000, name: 'freedos-traps-payload-ready' });
      await dos.press(keys);
      // DOS shows the break and, told to go on, reads a key again.
      await dos.waitForText('^C', { row: 18, col: 4, timeout: 10000, name: 'freedos-traps-payload-break' });
      await dos.type('k');
    }
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual((await dos.listFiles()).filter((f) => f.path.startsWith('ALONE')).map((f) => f.path),
      ['ALONE1', 'ALONE2'], 'each break ended TRAPS.COM run alone before it wrote its file');
    for (const [dir, rc] of [['DEST', 'C1.RC'], ['DEST2', 'C2.RC']]) {
      assert.deepEqual((await dos.readText(`${dir}/TRAPS.TXT`)).split('\r\n'), [
        'key=006B',                      // the read went on and took the next key
        'fail=1803',                     // DOS 7.10: Fail; AH kept, AL = 3
        'fcb=0FFF cf=0 regs=ok',         // before 38h: AL = FFh
        'handle=FFFF cf=1 regs=ok',      // 38h and up: carry, AX = FFFFh
        '',
      ], dir);
      assert.equal(await dos.readText(`${dir}/MARKER.TXT`), 'tail=[]\r\n', `${dir}: the setup program ran`);
      assert.deepEqual(await filesUnder(dos, dir), ['MARKER.EXE', 'MARKER.TXT', 'TRAPS.TXT'], `${dir}: the copy is gone`);
      assert.equal(await dos.exitCode(rc), 0);
    }
  });
});
