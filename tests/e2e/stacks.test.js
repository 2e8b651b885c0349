'use strict';
// The private stacks of the installer's interrupt entry routines (one for
// int 23h and int 24h, one for the console capture) with room for a real
// machine: TICK320.COM stays resident and pushes 320 bytes onto whatever
// stack is in use on every timer tick, 582 times a second. The measuring build of the stub
// (STUBSTK.EXE) fills each private stack with a pattern and reports how deep
// it was used (STACKUSE.TXT: the capture's; MEMUSE.TXT: the traps');
// a stack used to its very bottom may have been overrun, so every figure
// must stay below its stack's size, and the capture's must show a tick.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, fixture, Key } = require('./lib');
const { buildPackage, measuringStubBytes, dosProgram } = require('./support/package');
const { stackSizes } = require('./support/stacks');

const TICK_BYTES = 320;
const AS_SHIPPED = { settings: { dos: { 'ansi.sys': 'true' } }, turbo: false };
const CTRL_C = [Key.LCtrl, Key.C];

test('a 320-byte timer tick on every private stack overwrites nothing beyond it', async (t) => {
  const sizes = stackSizes();
  const chatty = buildPackage({ stub: measuringStubBytes(), payload: dosProgram('CHATTY') });
  const traps = buildPackage({ stub: measuringStubBytes(), payload: Buffer.from(fixture('traps').contents), payloadName: 'TRAPS.COM' });
  await withDos({
    ...AS_SHIPPED,
    files: [{ path: 'CHATPKG.EXE', contents: chatty }, { path: 'TRAPPKG.EXE', contents: traps }, fixture('tick320')],
    commands: ['TICK320.COM', 'md CHAT', 'cd CHAT', 'C:\\CHATPKG.EXE', 'cd \\', 'md TRAP', 'cd TRAP', 'C:\\TRAPPKG.EXE', 'cd \\'],
  }, async (dos) => {
    await dos.waitForText('[C:\\CHAT ', { row: 13, timeout: 30000, name: 'stacks-chat-dialog' });
    await dos.press(Key.Enter);
    await dos.waitForText('[C:\\TRAP ', { row: 13, timeout: 60000, name: 'stacks-trap-dialog' });
    await dos.press(Key.Enter);
    await dos.waitForText('READY', { timeout: 30000, name: 'stacks-traps-ready' });
    await dos.press(CTRL_C);
    await dos.waitForEnd({ timeout: 60000 });

    assert.equal(await dos.readText('CHAT/README.TXT'), 'Written by CHATTY.\r\n', 'the payload ran');
    assert.match(await dos.readText('TRAP/TRAPS.TXT'), /^key=0003\r\nfail=1803\r\n/, 'the traps were taken');
    const figure = (text, name) => {
      const m = new RegExp(`(?:^|\\n)${name} (\\d+)\\r\\n`).exec(text);
      assert.ok(m, `${name} in ${JSON.stringify(text)}`);
      return Number(m[1]);
    };
    const capture = Number(/^(\d+)\r\n$/.exec(await dos.readText('CHAT/STACKUSE.TXT'))[1]);
    const traps = Math.max(figure(await dos.readText('TRAP/MEMUSE.TXT'), 'traps'),
      figure(await dos.readText('CHAT/MEMUSE.TXT'), 'traps'));
    t.diagnostic(`with a ${TICK_BYTES}-byte tick: capture stack ${capture} of ${sizes.capture} bytes, ` +
      `int 23h/24h stack ${traps} of ${sizes.traps}`);
    // A tick landed while a character was captured: its bytes are in the
    // figure, and the stack still has room below them.
    assert.ok(capture > TICK_BYTES, `capture stack ${capture}: no tick landed on it`);
    assert.ok(capture < sizes.capture, `capture stack ${capture} of ${sizes.capture}`);
    assert.ok(traps > 0 && traps < sizes.traps, `int 23h/24h stack ${traps} of ${sizes.traps}`);
  });
});
