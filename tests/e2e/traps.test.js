'use strict';
// The installer's Ctrl-Break and critical-error entry routines in DOSBox-X,
// seen by a payload that inherits them (TRAPS.COM): Ctrl-C in a DOS key
// read does not end it, a Fail answer goes back to DOS with AL = 3, and a
// return straight to the program resumes after its int 21h with its own
// registers and the failure value of the function. The emulator never
// raises int 24h itself, so the payload calls it on a frame built as DOS
// builds it.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, fixture, Key } = require('./lib');
const { buildPackage } = require('./support/package');

const CTRL_C = [Key.LCtrl, Key.C];

// Without the installer's handler the same key ends TRAPS.COM: the test
// below cannot pass by a break that was never seen.
test('run directly, Ctrl-C in a DOS key read ends the program', async () => {
  await withDos({ files: [fixture('traps')], commands: ['TRAPS.COM'] }, async (dos) => {
    await dos.waitForText('READY', { timeout: 30000 });
    await dos.press(CTRL_C);
    await dos.waitForEnd({ timeout: 30000 });
    assert.ok(!(await dos.exists('TRAPS.TXT')), 'the break ended it before it wrote its file');
  });
});

test('as the payload, Ctrl-C is ignored and critical errors fail quietly', async () => {
  const traps = Buffer.from(fixture('traps').contents);
  const pkg = buildPackage({ payload: traps, payloadName: 'TRAPS.COM' });
  // DOSBox-X as shipped (ANSI.SYS on, turbo off): the installer's int 21h
  // hook is in the chain of every call the payload makes.
  await withDos({
    settings: { dos: { 'ansi.sys': 'true' } },
    turbo: false,
    files: [{ path: 'SETUP.EXE', contents: pkg }, { path: 'DEST/KEEP.TXT', contents: 'x' }],
    commands: ['cd DEST', 'C:\\SETUP.EXE', 'cd \\'],
  }, async (dos) => {
    await dos.waitForText('[C:\\DEST ', { row: 13, timeout: 30000 });
    await dos.press(Key.Enter);
    await dos.waitForText('READY', { timeout: 30000, name: 'traps-ready' });
    await dos.press(CTRL_C);
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(await dos.readText('DEST/TRAPS.TXT'), [
      'key=0003',                              // the read went on and gave ^C
      'fail=1803',                             // a DOS after 3.0: Fail; AH kept, AL = 3
      'fcb=0FFF cf=0 regs=ok',                 // before 38h: AL = FFh
      'handle=FFFF cf=1 regs=ok',              // 38h and up: carry, AX = FFFFh
      '',
    ].join('\r\n'));
    assert.ok(!(await dos.exists('DEST/TRAPS.COM')), 'the payload copy is gone');
  });
});
