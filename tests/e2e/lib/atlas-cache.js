'use strict';
// Glyph atlases by emulated machine, cut once from our CELLS.COM fixture and
// kept under build/e2e-cache/ (keyed by machine and emulator version).
const fs = require('node:fs');
const path = require('node:path');
const { Atlas, cutAtlas, atlasProblem } = require('./atlas');
const { cacheDir, writeFileAtomic } = require('./paths');

const EMULATOR_VERSION = require('emulators/package.json').version;

// The [dosbox] machine= of a settings object, lower case ('svga_s3' when
// unset, DOSBox-X's default).
function machineOf(settings = {}) {
  const section = Object.entries(settings).find(([name]) => name.toLowerCase() === 'dosbox');
  const entry = section && Object.entries(section[1]).find(([key]) => key.toLowerCase() === 'machine');
  return entry ? String(entry[1]).toLowerCase() : 'svga_s3';
}

function paletteOf(machine) {
  return machine === 'mda' || machine === 'hercules' ? 'mono' : 'colour';
}

function atlasFile(machine) {
  return path.join(cacheDir, `atlas-${machine}-emulators-${EMULATOR_VERSION}.json`);
}

const loaded = new Map();

async function cutFromEmulator(machine) {
  // Required here: dos.js loads atlases itself.
  const { withDos } = require('./dos');
  const { fixture } = require('./fixtures');
  return withDos({
    settings: { dosbox: { machine } },
    files: [fixture('cells')],
    commands: ['CELLS.COM A >NUL'],
    atlas: false,
  }, async (dos) => {
    await dos.waitForStdout(/READY/);
    const deadline = Date.now() + 10000;
    for (;;) {
      const shot = await dos.screenshot();
      try {
        return cutAtlas(machine, paletteOf(machine), shot);
      } catch (error) {
        if (Date.now() > deadline) {
          dos.png(`atlas-${machine}-failed`, shot);
          throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
  });
}

// The atlas of a machine= value ('svga_s3', 'vgaonly', 'ega', 'cga', 'mda'...).
async function loadAtlas(machine = 'svga_s3') {
  if (!/^[a-z0-9_]+$/.test(machine)) throw new Error(`not a machine name: ${machine}`);
  if (loaded.has(machine)) return loaded.get(machine);
  const file = atlasFile(machine);
  let atlas = null;
  if (fs.existsSync(file)) {
    atlas = new Atlas(JSON.parse(fs.readFileSync(file, 'utf8')));
    if (atlasProblem(atlas)) atlas = null;
  }
  if (!atlas) {
    atlas = await cutFromEmulator(machine);
    writeFileAtomic(file, JSON.stringify(atlas));
  }
  loaded.set(machine, atlas);
  return atlas;
}

module.exports = { loadAtlas, machineOf };
