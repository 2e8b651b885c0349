'use strict';
// The installer's private interrupt stacks on FreeDOS in QEMU, a DOS of its
// own: it sends the payload's console output through int 29h and raises a
// real int 24h for a diskette drive without a diskette. TICK320.COM stays
// resident and pushes 320 bytes on every timer tick (582 a second) while
// the measuring stub handles that critical error and captures CHATTY's
// lines; no stack may be used to its bottom (stacks.test.js has the same in
// DOSBox-X, where a tick is seen on the capture stack).
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { withQemu, endAllQemu, fixture } = require('./lib');
const { buildPackage, measuringStubBytes, dosProgram } = require('./support/package');
const { shown } = require('./support/screens');
const { stackSizes } = require('./support/stacks');

after(endAllQemu);

test('FreeDOS: a 320-byte tick while a real critical error and a payload\'s output are handled', async (t) => {
  const sizes = stackSizes();
  const pkg = buildPackage({ stub: measuringStubBytes(), payload: dosProgram('CHATTY') });
  await withQemu({
    driveB: 'empty',
    files: [{ path: 'SETUP.EXE', contents: pkg }, { path: 'DEST/KEEP.TXT', contents: '' }, fixture('tick320')],
    commands: ['C:\\TICK320.COM', 'cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    await dos.waitForText(shown('[C:\\DEST '), { row: 13, timeout: 30000, name: 'stacks-freedos-dialog' });
    await dos.type('B:\\X\r');
    await dos.waitForText('Bad directory', { row: 19, timeout: 30000, name: 'stacks-freedos-bad-dir' });
    await dos.type(' ');
    await dos.waitForText(shown('[B:\\X '), { row: 13, timeout: 30000, name: 'stacks-freedos-field-again' });
    await dos.type('C:\\DEST\r');
    await dos.waitForEnd({ timeout: 60000 });
    assert.equal(await dos.readText('DEST/README.TXT'), 'Written by CHATTY.\r\n', 'the payload ran');
    const capture = Number(/^(\d+)\r\n$/.exec(await dos.readText('DEST/STACKUSE.TXT'))[1]);
    const traps = Number(/\ntraps (\d+)\r\n/.exec(await dos.readText('DEST/MEMUSE.TXT'))[1]);
    t.diagnostic(`FreeDOS with a 320-byte tick: capture stack ${capture} of ${sizes.capture} bytes, ` +
      `int 23h/24h stack ${traps} of ${sizes.traps}`);
    assert.ok(capture > 0 && capture < sizes.capture, `capture stack ${capture} of ${sizes.capture}`);
    assert.ok(traps > 0 && traps < sizes.traps, `int 24h was handled on its stack: ${traps} of ${sizes.traps}`);
  });
});
