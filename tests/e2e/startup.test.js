'use strict';
// The real STUB.EXE starting up in DOSBox-X: what it prints on standard
// output (the exact bytes, through a redirect) and its exit status, for a
// bare stub, a broken header, DOS versions, countries and processors; and
// a valid package that finds itself when renamed and started from another
// directory.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { boot, withDos, saveErrorlevel, Key } = require('./lib');
const { stubBytes, buildPackage, header, QUIET_PAYLOAD } = require('./support/package');

const CORRUPTED_EN = 'This Zandorivexal file is corrupted\r\r\n';
const CORRUPTED_DE = 'Diese Zandorivexal-Datei ist fehlerhaft\r\r\n';
const NEED_DOS3_EN = 'Need Dos version 3.0 or higher.\r\r\n';
const OLD_CPU = 'This program needs an 80386 or later processor.\r\n';

const bare = { path: 'STUB.EXE', contents: stubBytes() };

// Each row boots its own emulator with these settings and runs the bare
// stub once.
const ROWS = [
  { name: 'a bare stub is corrupt (English by default)', settings: {}, out: CORRUPTED_EN },
  { name: 'country 49 gives German', settings: { config: { country: 49 } }, out: CORRUPTED_DE },
  { name: 'DOS 2.11 is refused in English whatever the country',
    settings: { dos: { ver: '2.11' }, config: { country: 49 } }, out: NEED_DOS3_EN },
  // With turbo on, this setting killed the emulator twice in a row.
  { name: 'DOS 3.0 is accepted', settings: { dos: { ver: '3.0' } }, turbo: false, out: CORRUPTED_EN },
  { name: 'an 80286 is refused before any 386 instruction runs',
    settings: { cpu: { cputype: '286', core: 'normal' } }, out: OLD_CPU },
  { name: 'an 8086 is refused too', settings: { cpu: { cputype: '8086', core: 'normal' } }, out: OLD_CPU },
];

for (const row of ROWS) {
  test(row.name, async () => {
    await withDos({ atlas: false, settings: row.settings, turbo: row.turbo !== false, files: [bare],
      commands: ['STUB.EXE >OUT.TXT', saveErrorlevel('RC.TXT')] }, async (dos) => {
      await dos.waitForEnd({ timeout: 30000 });
      assert.equal(await dos.readText('OUT.TXT'), row.out);
      assert.equal(await dos.exitCode('RC.TXT'), 0);
    });
  });
}

// On the console, not redirected, and booted once only (no retry hides an
// emulator that dies at the stub's exit): the packed stub refuses DOS 2.11
// with its line and the shell goes on with the next command.
test('DOS 2.11: the packed stub says so on the console and the shell goes on', async () => {
  const dos = await boot({ atlas: false, settings: { dos: { ver: '2.11' } }, files: [bare],
    commands: ['STUB.EXE', saveErrorlevel('RC.TXT'), 'echo after the stub'] });
  try {
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(dos.died, null, 'the emulator is alive');
    assert.ok(dos.stdout.startsWith(NEED_DOS3_EN), JSON.stringify(dos.stdout));
    assert.ok(dos.stdout.includes('after the stub\r\n'), JSON.stringify(dos.stdout));
    assert.equal(await dos.exitCode('RC.TXT'), 0);
  } finally {
    await dos.close();
  }
});

test('a broken header is corrupt; a valid package renamed and started elsewhere starts silently', async () => {
  const wrongMagic = Buffer.concat([stubBytes(), header({ magic: 0x5a57 }), QUIET_PAYLOAD]);
  const shortHeader = Buffer.concat([stubBytes(), header().subarray(0, 33)]);
  const good = buildPackage({ payload: QUIET_PAYLOAD });
  await withDos({
    files: [{ path: 'MAGIC.EXE', contents: wrongMagic }, { path: 'SHORT.EXE', contents: shortHeader },
      { path: 'RENAMED.EXE', contents: good }],
    commands: [
      'MAGIC.EXE >MAGIC.OUT', saveErrorlevel('MAGIC.RC'),
      'SHORT.EXE >SHORT.OUT', saveErrorlevel('SHORT.RC'),
      'md SUB', 'cd SUB', '..\\RENAMED.EXE >..\\GOOD.OUT', saveErrorlevel('GOOD.RC'), 'cd \\',
    ],
  }, async (dos) => {
    // The package found its own file and went on to the destination
    // dialog, which offers the directory it was started from.
    const screen = await dos.waitForText('[C:\\SUB', { timeout: 30000 });
    dos.png('startup-renamed-package-dialog', screen.shot);
    await dos.press(Key.Esc);
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('MAGIC.OUT'), CORRUPTED_EN);
    assert.equal(await dos.readText('SHORT.OUT'), CORRUPTED_EN);
    assert.equal(await dos.readText('GOOD.OUT'), '');
    for (const rc of ['MAGIC.RC', 'SHORT.RC', 'GOOD.RC']) assert.equal(await dos.exitCode(rc), 0, rc);
  });
});
