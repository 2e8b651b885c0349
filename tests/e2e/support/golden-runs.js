'use strict';
// The installer's screens in DOSBox-X as its users have it (packed
// STUB.EXE, the emulator's own [dos] settings, ANSI.SYS on, no turbo),
// compared with the golden screens in tests/golden. The host tests
// (tests/host/golden_screens_test.cpp) run the same scenarios on the
// simulated PC against the same files: the same directories, files and
// keys, so each screen is the same on both.
const { withDos, expectGolden, fixture } = require('../lib');
const { buildPackage, dosProgram, QUIET_PAYLOAD } = require('./package');

const AS_SHIPPED = { dos: { 'ansi.sys': 'true' } };
const YES = { en: 'y', fr: 'o', de: 'j', it: 's', es: 's' };
const LANGUAGE = { en: 1, fr: 2, de: 3, it: 4, es: 5 };

// The error box's top left corner, while it is shown.
const errorBoxShown = (s) => s.line(17)[9] === '\u2554';

// A key for an error box, then the box gone.
async function dismiss(dos, name) {
  await dos.type(' ');
  await dos.waitForScreen((s) => !errorBoxShown(s), { timeout: 10000, name: `golden-${name}-gone` });
}

// One installation through every phase, from C:\DEST, which holds an older
// PAYLOAD.EXE: the opening screen, the dialog and each of its error boxes,
// the question to create a directory, the question to replace the older
// file, the copy (SLOWDISK.COM makes each write to a file wait 0.7 s, so
// the copy's screen stays long enough to be read), SLOWCHAT's output (it
// waits for a key), the setup program's message and the box for
// NOSUCH.EXE, which is not there. `mono`: an MDA. `session`: withDos, or
// withQemu for FreeDOS (which takes no settings).
async function wholeInstallation(language, { mono = false, session = withDos } = {}) {  const prefix = `${mono ? 'mono-' : ''}${language}-`;
  const setup = buildPackage({ payload: dosProgram('SLOWCHAT'), setupName: 'NOSUCH.EXE', language: LANGUAGE[language] });
  const settings = mono ? { ...AS_SHIPPED, dosbox: { machine: 'mda' } } : AS_SHIPPED;
  await session({
    settings, turbo: false,
    files: [{ path: 'SETUP.EXE', contents: setup }, { path: 'DEST/PAYLOAD.EXE', contents: 'an older payload' },
      { path: 'README.TXT', contents: 'a file\r\n' }, fixture('slowdisk')],
    commands: ['SLOWDISK.COM', 'cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    const expect = (screen) => expectGolden(dos, prefix + screen);
    await expect('opening');
    await expect('dialog');
    await dos.type('Q:\\\r');
    await expect('bad-disk');
    await dismiss(dos, `${prefix}bad-disk`);
    await dos.type('C:\\README.TXT\r');
    await expect('not-a-dir');
    await dismiss(dos, `${prefix}not-a-dir`);
    await dos.type('C:\\NO\\SUCH\r');
    await expect('create');
    await dos.type(YES[language]);
    await expect('mkdir-failed');
    await dismiss(dos, `${prefix}mkdir-failed`);
    await dos.type('C:\\DEST\r');
    await expect('overwrite');
    await dos.type(YES[language]);
    await expect('copy');
    await expect('payload');
    await dos.type(' ');
    await expect('setup');
    await expect('setup-failed');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
  });
}

module.exports = { AS_SHIPPED, wholeInstallation, dismiss, errorBoxShown };

// An MZ program of one 512-byte page whose header asks for FFFFh more
// paragraphs than its image at least: DOS refuses to start it.
function greedyProgram() {
  const exe = Buffer.alloc(512);
  exe.write('MZ', 0, 'latin1');
  exe.writeUInt16LE(0, 2);        // bytes in the last page: all 512
  exe.writeUInt16LE(1, 4);        // pages
  exe.writeUInt16LE(2, 8);        // header paragraphs
  exe.writeUInt16LE(0xffff, 10);  // minimum extra paragraphs
  exe.writeUInt16LE(0xffff, 12);  // maximum extra paragraphs
  exe.writeUInt16LE(0x100, 16);   // SP
  exe.set([0xb8, 0x00, 0x4c, 0xcd, 0x21], 32); // mov ax, 4C00h; int 21h
  return exe;
}

const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 31 + (i >> 9)) & 0xff));
// mov ax, 4C01h; int 21h: a payload that ends with exit code 1.
const FAILING_PAYLOAD = Buffer.from([0xb8, 0x01, 0x4c, 0xcd, 0x21]);

// The error boxes after the dialog that DOSBox-X can bring about, in
// English, one package after the other in one boot: each started from the
// directory the host test's scenario names (C: has 1 MB free), Enter in
// the dialog, its box, a key. The floppy A: holds FILLER.BIN and about 60
// KiB more; the header there claims 1,000 bytes, so the copy runs out.
async function failureBoxes(prefix = 'en-') {
  const english = { language: LANGUAGE.en };
  const batch = buildPackage({ ...english, payload: QUIET_PAYLOAD, setupName: 'INSTALL.BAT' });
  // [directory, golden screen, package, commands before it]
  const runs = [
    ['ROOM', 'no-room', buildPackage({ ...english, payload: QUIET_PAYLOAD, payloadSize: 5000000 }), []],
    ['TAKEN', 'cant-create', buildPackage({ ...english, payload: QUIET_PAYLOAD }), []],
    ['BAD', 'payload-not-started', buildPackage({ ...english, payload: greedyProgram() }), []],
    ['FAIL', 'payload-failed', buildPackage({ ...english, payload: FAILING_PAYLOAD }), []],
    ['BAT', 'no-command-com', batch, ['set COMSPEC=']],
    ['DEST', 'interpreter-failed', batch, ['set COMSPEC=C:\\NONE\\SHELL.COM']],
  ];
  const full = buildPackage({ ...english, payload: bytePattern(100000), payloadSize: 1000 });
  await withDos({
    settings: AS_SHIPPED, turbo: false, mountOptions: '-freesize 1',
    files: [
      ...runs.map(([dir, , pkg]) => ({ path: `${dir}PKG.EXE`, contents: pkg })),
      { path: 'TAKEN/PAYLOAD.EXE/KEEP.TXT', contents: '' }, { path: 'ROOM/KEEP.TXT', contents: '' },
      { path: 'BAD/KEEP.TXT', contents: '' }, { path: 'FAIL/KEEP.TXT', contents: '' },
      { path: 'BAT/INSTALL.BAT', contents: '@echo off\r\n' }, { path: 'DEST/INSTALL.BAT', contents: '@echo off\r\n' },
      { path: 'FULLPKG.EXE', contents: full }, { path: 'FILLER.BIN', contents: bytePattern(300000) },
    ],
    commands: [
      ...runs.map(([dir, , , before]) => ['cd ' + dir, ...before, `C:\\${dir}PKG.EXE`, 'cd \\']),
      'imgmake FLOPPY.IMG -t fd_360 >NUL', 'imgmount a FLOPPY.IMG -t floppy >NUL',
      'copy C:\\FILLER.BIN A:\\ >NUL', 'a:', 'C:\\FULLPKG.EXE', 'c:',
    ],
  }, async (dos) => {
    const field = (dir) => dos.waitForText(`[${dir}`, { row: 13, timeout: 30000, name: `golden-${dir[0]}-dialog` });
    for (const [dir, screen] of [...runs, ['', 'disk-full']]) {
      await field(dir ? `C:\\${dir} ` : 'A:\\ ');
      await dos.type('\r');
      await expectGolden(dos, prefix + screen);
      await dos.type(' ');
    }
    await dos.waitForEnd({ timeout: 30000 });
  });
}

module.exports.failureBoxes = failureBoxes;
