'use strict';
// The installer's screens in DOSBox-X as its users have it (packed
// STUB.EXE, the emulator's own [dos] settings, ANSI.SYS on, no turbo),
// compared with the golden screens in tests/golden. The host tests
// (tests/host/golden_screens_test.cpp) run the same scenarios on the
// simulated PC against the same files: the same directories, files and
// keys, so each screen is the same on both.
const { withDos, expectGolden } = require('../lib');
const { buildPackage, dosProgram } = require('./package');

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
// file, SLOWCHAT's output (it waits for a key), the setup program's message
// and the box for NOSUCH.EXE, which is not there. `mono`: an MDA.
async function wholeInstallation(language, { mono = false } = {}) {
  const prefix = `${mono ? 'mono-' : ''}${language}-`;
  const setup = buildPackage({ payload: dosProgram('SLOWCHAT'), setupName: 'NOSUCH.EXE', language: LANGUAGE[language] });
  const settings = mono ? { ...AS_SHIPPED, dosbox: { machine: 'mda' } } : AS_SHIPPED;
  await withDos({
    settings, turbo: false,
    files: [{ path: 'SETUP.EXE', contents: setup }, { path: 'DEST/PAYLOAD.EXE', contents: 'an older payload' },
      { path: 'README.TXT', contents: 'a file\r\n' }],
    commands: ['cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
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
    await expect('payload');
    await dos.type(' ');
    await expect('setup');
    await expect('setup-failed');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
  });
}

module.exports = { AS_SHIPPED, wholeInstallation, dismiss, errorBoxShown };
