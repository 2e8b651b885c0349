'use strict';
// The real STUB.EXE under a video BIOS that takes every liberty its
// documentation allows (fixtures/oldbios.S): AX, SI, DI and BP lost in
// int 10h, and a hang when the cursor shape call's AL is not the current
// video mode. On a monochrome display (mode 7) a whole installation, with
// a payload whose output is captured, must still run to its end.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, fixture, saveErrorlevel, Key } = require('./lib');
const { buildPackage, dosProgram } = require('./support/package');

test('an installation runs to its end under a strict video BIOS on a monochrome display', async () => {
  const setup = buildPackage({ payload: dosProgram('CHATTY') });
  await withDos({
    // ANSI.SYS on and turbo off, as DOSBox-X ships: the output is captured
    // at int 21h.
    settings: { dosbox: { machine: 'mda' }, dos: { 'ansi.sys': 'true' } },
    turbo: false,
    files: [{ path: 'SETUP.EXE', contents: setup }, fixture('oldbios')],
    commands: ['OLDBIOS.COM', 'md DEST', 'cd DEST', 'C:\\SETUP.EXE', saveErrorlevel('EXIT.TXT'), 'cd \\'],
  }, async (dos) => {
    await dos.waitForText('[C:\\DEST ', { row: 13, timeout: 30000, name: 'oldbios-dialog' });
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('DEST/README.TXT'), 'Written by CHATTY.\r\n', 'the payload ran');
    assert.equal(await dos.exists('DEST/PAYLOAD.EXE'), false, 'the payload copy is gone');
    assert.equal(await dos.exitCode('EXIT.TXT'), 0);
  });
});
