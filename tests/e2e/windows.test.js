'use strict';
// The window scenario (tests/scenario) built for DOS runs in DOSBox-X on
// several display adapters; after every stage the decoded screen must equal
// the simulated PC's video memory after the same stage, cell for cell
// (character, foreground, background), apart from glyphs that look alike.
// This keeps the simulated PC honest about what the window library draws.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, hostFile, compareScreen, formatDiff, Key, paths } = require('./lib');

const DUMP = path.join(paths.buildDir, 'host', 'window_scenario_dump');

// The simulated PC's screens, one per stage.
function expectedStages(adapter) {
  const lines = execFileSync(DUMP, [adapter], { encoding: 'utf8' }).trim().split('\n');
  return lines.map((line) => {
    const { stage, adapter: kind, cells } = JSON.parse(line);
    const grid = [];
    for (let row = 0; row < 25; row++) {
      grid.push(cells.slice(row * 80, row * 80 + 80).map((c) => ({ ch: c & 0xff, attr: c >> 8 })));
    }
    return { stage, kind, screen: { rows: 25, cols: 80, cells: grid } };
  });
}

// machine setting -> the simulated adapter and the kind the library finds.
const MACHINES = [
  { machine: 'svga_s3', sim: 'vga', kind: 4 },
  { machine: 'vgaonly', sim: 'vga', kind: 4 },
  { machine: 'ega', sim: 'ega', kind: 3 },
  { machine: 'cga', sim: 'cga', kind: 2 },
  { machine: 'mda', sim: 'mda', kind: 1 },
  { machine: 'hercules', sim: 'mda', kind: 1 },
];

// A monochrome display shows only a few attributes as such; the library
// maps window attributes to those two (blink aside), and only cells holding
// them are compared there: the patterned background and the shadows keep
// colour attributes that an MDA shows in its own way.
const MONO_ATTRS = new Set([0x07, 0x70]);
function comparable(expected, mono) {
  return (d) => !mono || MONO_ATTRS.has(expected.cells[d.row][d.col].attr);
}

for (const { machine, sim, kind } of MACHINES) {
  test(`${machine}: every stage equals the simulated PC and the adapter is ${kind}`, async () => {
    const stages = expectedStages(sim);
    assert.equal(stages[0].kind, kind, 'the simulated PC finds the same adapter');
    await withDos({ settings: { dosbox: { machine } }, files: [hostFile(`${paths.dosBuildDir}/WINSCEN.EXE`)],
      commands: ['WINSCEN.EXE'] }, async (dos) => {
      for (const { stage, screen: expected } of stages) {
        let diffs = null;
        let last = null;
        const screen = await dos.waitForScreen((s) => {
          last = s;
          diffs = compareScreen(s, expected, { blink: true }).filter(comparable(expected, kind === 1));
          return diffs.length === 0;
        }, { timeout: 15000, name: `windows-${machine}-stage${stage}` }).catch((error) => {
          throw new Error(`${machine} stage ${stage}: ${error.message.split('\n')[0]}\n` +
            (diffs ? formatDiff(diffs, last, expected) : ''));
        });
        dos.png(`windows-${machine}-stage${stage}`, screen.shot);
        await dos.press(Key.Space);
      }
      if (kind === 1) {
        const monoCells = stages[0].screen.cells.flat().filter((c) => MONO_ATTRS.has(c.attr)).length;
        assert.ok(monoCells > 200, `only ${monoCells} cells were compared on ${machine}`);
      }
      await dos.waitForEnd({ timeout: 15000 });
      assert.equal(await dos.readText('ADAPTER.TXT'), String(kind));
    });
  });
}
