'use strict';
// The real STUB.EXE started with switches in DOSBox-X: the usage text on
// standard output in the system's language; unattended installations (/S)
// from a batch file with no key pressed, and what its IF ERRORLEVEL sees:
// a whole installation by the sample extractor and a batch setup program,
// a bad disk, and a file of the payload's name that is kept.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, saveErrorlevel, expectGolden } = require('./lib');
const { buildPackage, QUIET_PAYLOAD } = require('./support/package');
const { messageText, consoleText } = require('./support/messages');
const { installerScreen, expectScreen } = require('./support/screens');
const { productPackage, PRODUCT_FILES, errorlevelLines } = require('./support/unattended');

// The program's name, then the usage text with each line ending in CR LF.
const usage = (name, language) => name + messageText('MSG_USAGE', language);

test('/? on a German system prints the German usage text and ends with 0; a bad switch with 2', async () => {
  const pkg = buildPackage({ payload: QUIET_PAYLOAD });
  await withDos({
    atlas: false,
    settings: { config: { country: 49 } },
    files: [{ path: 'SETUP.EXE', contents: pkg }],
    commands: ['SETUP.EXE /? >HELP.TXT', saveErrorlevel('HELP.RC'),
      'SETUP.EXE /S /X >BAD.TXT', saveErrorlevel('BAD.RC'),
      'SETUP.EXE /L:fr -? >FR.TXT', saveErrorlevel('FR.RC')],
  }, async (dos) => {
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(consoleText(await dos.readFile('HELP.TXT')), usage('SETUP', 'de'));
    assert.equal(await dos.exitCode('HELP.RC'), 0);
    assert.equal(consoleText(await dos.readFile('BAD.TXT')), usage('SETUP', 'de'));
    assert.equal(await dos.exitCode('BAD.RC'), 2);
    assert.equal(consoleText(await dos.readFile('FR.TXT')), usage('SETUP', 'fr'));
    assert.equal(await dos.exitCode('FR.RC'), 0);
    const names = (await dos.listFiles()).map((f) => f.path).sort();
    assert.deepEqual(names.filter((n) => !/\.(TXT|RC)$/.test(n)), ['ERRLVL.BAT', 'SETUP.EXE'], 'nothing else written');
  });
});

test('SETUP.EXE /S from a batch file: an installation with no key pressed, ERRORLEVEL 0', async () => {
  const batch = ['@echo off', 'C:\\PKG\\SETUP.EXE /S /D:C:\\AUTO', ...errorlevelLines('C:\\AUTO.RC'), ''].join('\r\n');
  await withDos({
    // The question stands 2 s of the emulator's time: with turbo on that is
    // a third of a second here, too short to be sure of a look at it.
    turbo: false,
    files: [{ path: 'PKG/SETUP.EXE', contents: productPackage() }, { path: 'RUN.BAT', contents: batch }],
    commands: ['call RUN.BAT', saveErrorlevel('RUN.RC')],
  }, async (dos) => {
    // C:\AUTO is made: the question stays 2 s, answered yes, with no key.
    await expectGolden(dos, 'en-unattended-create');
    await dos.waitForEnd({ timeout: 60000 });
    assert.equal(await dos.readText('AUTO.RC'), '0\r\n');
    const files = (await dos.listFiles()).filter((f) => f.path.startsWith('AUTO/')).map((f) => f.path).sort();
    assert.deepEqual(files, PRODUCT_FILES);
    assert.equal(await dos.readText('AUTO/DOCS/GUIDE.TXT'), 'a guide\r\n'.repeat(500));
    assert.equal(await dos.readText('AUTO/SETUP.TXT'), 'set up\r\n');
  });
});

test('/S to a bad disk ends with 3 after its box, and an existing payload file with 1, the file kept', async () => {
  const pkg = buildPackage({ payload: QUIET_PAYLOAD });
  const older = Buffer.from('the user\'s own PAYLOAD.EXE\r\n', 'latin1');
  await withDos({
    turbo: false,   // the boxes stand 2 s of the emulator's time, as above
    files: [{ path: 'SETUP.EXE', contents: pkg }, { path: 'KEEP/PAYLOAD.EXE', contents: older }],
    commands: ['SETUP.EXE /S /D:Q:\\APP', saveErrorlevel('BAD.RC'),
      'cd KEEP', 'C:\\SETUP.EXE -s', saveErrorlevel('KEEP.RC'), 'cd \\'],
  }, async (dos) => {
    // The box stands over the opening screen, no dialog, for 2 s, no key.
    await expectGolden(dos, 'en-unattended-bad-disk');
    await expectScreen(dos, installerScreen({ status: 'PAYLOAD.EXE exists. Overwrite Y/n ?' }), 'switches-keep');
    await dos.waitForEnd({ timeout: 60000 });
    assert.equal(await dos.exitCode('BAD.RC'), 3);
    assert.equal(await dos.exitCode('KEEP.RC'), 1);
    assert.deepEqual(Buffer.from(await dos.readFile('KEEP/PAYLOAD.EXE')), older);
    const names = (await dos.listFiles()).map((f) => f.path).sort();
    assert.deepEqual(names, ['BAD.RC', 'ERRLVL.BAT', 'KEEP', 'KEEP.RC', 'KEEP/PAYLOAD.EXE', 'SETUP.EXE']);
  });
});
