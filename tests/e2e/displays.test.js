'use strict';
// Screen decoding on each kind of emulated display: our CELLS.COM pattern is
// read back cell for cell in each machine's own font, cell size and colours.
const test = require('node:test');
const assert = require('node:assert/strict');
const { withDos, fixture, Key, screenFromVideoMemory, compareScreen, assertScreen } = require('./lib');

// Colour machines get every colour pair; monochrome ones the attributes a
// monochrome display shows as such (07h, 0Fh, 70h by cell number mod 3).
const MACHINES = [
  { machine: 'vgaonly', width: 720, height: 400, mono: false },
  { machine: 'ega', width: 640, height: 350, mono: false },
  { machine: 'cga', width: 640, height: 400, mono: false },
  { machine: 'mda', width: 720, height: 350, mono: true },
  { machine: 'hercules', width: 720, height: 350, mono: true },
];

function pattern(mono) {
  const bytes = new Uint8Array(4000);
  for (let i = 0; i < 2000; i++) {
    bytes[2 * i] = i & 0xff;
    bytes[2 * i + 1] = mono ? [0x07, 0x0f, 0x70][i % 3] : (i + 19 * (i >> 8)) & 0x7f;
  }
  return screenFromVideoMemory(bytes);
}

for (const { machine, width, height, mono } of MACHINES) {
  test(`${machine}: a ${width}x${height} screen decodes cell for cell`, async () => {
    await withDos({ settings: { dosbox: { machine } }, files: [fixture('cells')],
      commands: [`CELLS.COM ${mono ? 'M' : ''} >NUL`] }, async (dos) => {
      await dos.waitForStdout('READY');
      const expected = pattern(mono);
      const screen = await dos.waitForScreen((s) => compareScreen(s, expected).length === 0,
        { timeout: 5000, name: `displays-${machine}` }).catch(async () => dos.screen());
      assert.deepEqual([screen.shot.width, screen.shot.height], [width, height]);
      assertScreen(screen, expected);
      await dos.press(Key.Enter);
      await dos.waitForEnd();
    });
  });
}
