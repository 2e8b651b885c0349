'use strict';
// What the real STUB.EXE refuses to do in DOSBox-X: run a package whose
// header names a file outside the destination, report a failed payload as
// success, overwrite a user's file without asking, or write over the
// package itself; and destinations typed with a trailing backslash or as a
// drive's root. Judged by the screen and by the files left on C:.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, saveErrorlevel, Key } = require('./lib');
const { buildPackage, dosProgram, QUIET_PAYLOAD } = require('./support/package');
const { shown } = require('./support/screens');

// mov ax, 4C01h; int 21h: a payload that ends with exit code 1.
const FAILING_PAYLOAD = Buffer.from([0xb8, 0x01, 0x4c, 0xcd, 0x21]);
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 29 + (i >> 8)) & 0xff));

const fieldShows = (dos, dir, name) =>
  dos.waitForText(shown(`[${dir} `), { row: 13, timeout: 30000, name: `safety-${name}` });
// A box's text on its row; the screen is kept as a PNG.
async function boxShows(dos, row, text, name) {
  const screen = await dos.waitForText(shown(text), { row, timeout: 30000, name: `safety-${name}` });
  dos.png(`safety-${name}`, screen.shot);
}
const errorBoxShows = (dos, text, name) => boxShows(dos, 19, text, name);
const statusShows = (dos, text, name) => boxShows(dos, 11, text, name);

async function filesUnder(dos, dir) {
  return (await dos.listFiles()).filter((f) => f.path.startsWith(`${dir}/`)).map((f) => f.path.slice(dir.length + 1));
}

const CORRUPTED = 'This Zandorivexal file is corrupted\r\r\n';

test('header names outside the destination, and a payload that is no program, are refused as corrupt, before the screen', async () => {
  const evil = buildPackage({ payload: QUIET_PAYLOAD, payloadName: '..\\EVIL.EXE' });
  const batch = buildPackage({ payload: QUIET_PAYLOAD, setupName: '..\\X.BAT' });
  // A payload DOS cannot start directly: started as one, DOS hangs.
  const batchPayload = buildPackage({ payload: Buffer.from('@echo ran>C:\\PAYRAN.TXT\r\n'), payloadName: 'PAYLOAD.BAT' });
  await withDos({
    files: [
      { path: 'EVIL.EXE', contents: 'the user\'s own EVIL.EXE\r\n' }, { path: 'DEST/SETUP.EXE', contents: evil },
      { path: 'X.BAT', contents: '@echo ran>C:\\XRAN.TXT\r\n' }, { path: 'BAT/SETUP.EXE', contents: batch },
      { path: 'PAYBAT/SETUP.EXE', contents: batchPayload },
    ],
    commands: [
      'cd DEST', 'SETUP.EXE >..\\EVIL.OUT', saveErrorlevel('EVIL.RC'), 'cd \\',
      'cd BAT', 'SETUP.EXE >..\\BAT.OUT', saveErrorlevel('BAT.RC'), 'cd \\',
      'cd PAYBAT', 'SETUP.EXE >..\\PAYBAT.OUT', saveErrorlevel('PAYBAT.RC'), 'cd \\',
    ],
  }, async (dos) => {
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('EVIL.OUT'), CORRUPTED);
    assert.equal(await dos.readText('EVIL.EXE'), 'the user\'s own EVIL.EXE\r\n');
    assert.deepEqual(await filesUnder(dos, 'DEST'), ['SETUP.EXE']);
    assert.equal(await dos.exitCode('EVIL.RC'), 0);
    assert.equal(await dos.readText('BAT.OUT'), CORRUPTED);
    assert.ok(!(await dos.exists('XRAN.TXT')), 'the batch file outside the destination never ran');
    assert.deepEqual(await filesUnder(dos, 'BAT'), ['SETUP.EXE']);
    assert.equal(await dos.exitCode('BAT.RC'), 0);
    assert.equal(await dos.readText('PAYBAT.OUT'), CORRUPTED, 'a payload named .BAT is a corrupt package');
    assert.deepEqual(await filesUnder(dos, 'PAYBAT'), ['SETUP.EXE']);
    assert.ok(!(await dos.exists('PAYRAN.TXT')));
    assert.equal(await dos.exitCode('PAYBAT.RC'), 0);
  });
});

test('a failing payload, an existing file answered no, and the package as its own payload', async () => {
  const failing = buildPackage({ payload: FAILING_PAYLOAD, setupName: 'MARKER.EXE' });
  const quiet = buildPackage({ payload: QUIET_PAYLOAD });
  const self = buildPackage({ payload: QUIET_PAYLOAD, payloadName: 'SETUP.EXE' });
  const older = bytePattern(3000);
  await withDos({
    files: [
      { path: 'FAILPKG.EXE', contents: failing }, { path: 'FAIL/MARKER.EXE', contents: dosProgram('MARKER') },
      { path: 'KEEPPKG.EXE', contents: quiet }, { path: 'KEEP/PAYLOAD.EXE', contents: older },
      { path: 'SELF/SETUP.EXE', contents: self },
    ],
    commands: [
      'cd FAIL', 'C:\\FAILPKG.EXE', saveErrorlevel('FAIL.RC'), 'cd \\',
      'cd KEEP', 'C:\\KEEPPKG.EXE', saveErrorlevel('KEEP.RC'), 'cd \\',
      'cd SELF', 'SETUP.EXE', saveErrorlevel('SELF.RC'), 'cd \\',
    ],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\FAIL', 'fail-dialog');
    await dos.press(Key.Enter);
    await errorBoxShows(dos, 'PAYLOAD.EXE failed with exit code 1', 'payload-failed');
    await statusShows(dos, 'Extracting files...', 'payload-failed-status');
    await dos.type(' ');

    await fieldShows(dos, 'C:\\KEEP', 'keep-dialog');
    await dos.press(Key.Enter);
    await statusShows(dos, 'PAYLOAD.EXE exists. Overwrite Y/n ?', 'overwrite-question');
    await dos.type('n');

    await fieldShows(dos, 'C:\\SELF', 'self-dialog');
    await dos.press(Key.Enter);
    await errorBoxShows(dos, "Can't create SETUP.EXE", 'self');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual(await filesUnder(dos, 'FAIL'), ['MARKER.EXE'], 'the copy is gone and MARKER never ran');
    assert.equal(await dos.exitCode('FAIL.RC'), 0);
    assert.deepEqual(await filesUnder(dos, 'KEEP'), ['PAYLOAD.EXE']);
    assert.deepEqual(Buffer.from(await dos.readFile('KEEP/PAYLOAD.EXE')), older, 'the older file byte for byte');
    assert.equal(await dos.exitCode('KEEP.RC'), 0);
    assert.deepEqual(Buffer.from(await dos.readFile('SELF/SETUP.EXE')), self, 'the package is whole');
    assert.equal(await dos.exitCode('SELF.RC'), 0);
  });
});

// mov dx, 11h; mov ax, 3102h; int 21h: stays resident with exit code 2, so
// DOS reports the end as 0302h (type 3, code 2).
const RESIDENT_PAYLOAD = Buffer.from([0xba, 0x11, 0x00, 0xb8, 0x02, 0x31, 0xcd, 0x21]);

test('a payload that stays resident with a nonzero code: the box shows its exit code alone', async () => {
  const pkg = buildPackage({ payload: RESIDENT_PAYLOAD, setupName: 'MARKER.EXE' });
  await withDos({
    files: [{ path: 'TSRPKG.EXE', contents: pkg }, { path: 'TSR/MARKER.EXE', contents: dosProgram('MARKER') }],
    commands: ['cd TSR', 'C:\\TSRPKG.EXE', saveErrorlevel('TSR.RC'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\TSR', 'resident-dialog');
    await dos.press(Key.Enter);
    await errorBoxShows(dos, 'PAYLOAD.EXE failed with exit code 2', 'resident-failed');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
    assert.deepEqual(await filesUnder(dos, 'TSR'), ['MARKER.EXE'], 'the copy is gone and MARKER never ran');
    assert.equal(await dos.exitCode('TSR.RC'), 0);
  });
});

test('destinations typed with a trailing backslash and as the root of C:', async () => {
  const chatty = buildPackage({ payload: dosProgram('CHATTY') });
  await withDos({
    files: [{ path: 'PKG/SETUP.EXE', contents: chatty }, { path: 'GAMES/KEEP.TXT', contents: '' }],
    commands: ['cd PKG', 'SETUP.EXE', 'cd \\PKG', 'SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\PKG', 'games-dialog');
    await dos.type('C:\\GAMES\\\r');
    await fieldShows(dos, 'C:\\PKG', 'root-dialog');
    await dos.type('C:\\\r');
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('GAMES/README.TXT'), 'Written by CHATTY.\r\n');
    assert.ok(!(await dos.exists('GAMES/PAYLOAD.EXE')), 'the copy in C:\\GAMES is gone');
    assert.equal(await dos.readText('README.TXT'), 'Written by CHATTY.\r\n');
    assert.ok(!(await dos.exists('PAYLOAD.EXE')), 'the copy in C:\\ is gone');
  });
});
