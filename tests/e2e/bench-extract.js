'use strict';
// make bench-extract: the sample extractor's size, how well sfxpack packs
// the sample product and a ~2 MB folder of mixed text and binary against
// `zip -9 -r` of the same files, and extraction speed in DOSBox-X at a fixed
// cycle count, timed by the PIT inside the emulated machine (EXTBENCH.EXE:
// the extractor with a timer around it). Prints figures; checks nothing.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, paths } = require('./lib');
const { fixedCostLines } = require('./support/fixed_cost');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');
const EXTBENCH = path.join(paths.dosBuildDir, 'EXTBENCH.EXE');
const CYCLES = 20000;           // emulated cycles per millisecond
const PIT_HZ = 1193182;

function copyAs(files, dir, ext) {
  fs.mkdirSync(dir, { recursive: true });
  files.forEach((data, i) => fs.writeFileSync(path.join(dir, `F${String(i).padStart(4, '0')}.${ext}`), data));
}

// Text: the repository's tracked sources. Binary: the DOS build's ELF
// files and the first MiB of the pinned emulator's WebAssembly.
function mixedFolder(dir) {
  const tracked = execFileSync('git', ['ls-files'], { cwd: paths.repoRoot, encoding: 'utf8' }).split('\n')
    .filter((f) => f && !f.startsWith('tests/e2e/node_modules') && !f.endsWith('.json'));
  const texts = tracked.map((f) => fs.readFileSync(path.join(paths.repoRoot, f)));
  copyAs(texts, path.join(dir, 'TEXT'), 'TXT');
  const elfs = [];
  const walk = (d) => {
    for (const name of fs.readdirSync(d).sort()) {
      const p = path.join(d, name);
      if (fs.statSync(p).isDirectory()) walk(p);
      else if (name.endsWith('.elf')) elfs.push(fs.readFileSync(p));
    }
  };
  walk(paths.dosBuildDir);
  const wasm = fs.readFileSync(path.join(__dirname, 'node_modules', 'emulators', 'dist', 'wdosbox.wasm')).subarray(0, 1 << 20);
  copyAs([...elfs, wasm], path.join(dir, 'BIN'), 'BIN');
}

// Bytes Deflate cannot shrink (sfxpack stores them): 1 MiB from a fixed LCG.
function storedFolder(dir) {
  const data = Buffer.alloc(1 << 20);
  let x = 12345;
  for (let i = 0; i < data.length; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    data[i] = x >>> 24;
  }
  copyAs([data], dir, 'BIN');
}

function folderBytes(dir) {
  let n = 0;
  for (const name of fs.readdirSync(dir)) {
    const p = path.join(dir, name);
    n += fs.statSync(p).isDirectory() ? folderBytes(p) : fs.statSync(p).size;
  }
  return n;
}

// The payload sfxpack makes of `dir` behind EXTBENCH.EXE (with `extra`
// options), the ZIP's length in it and how long create took.
function pack(dir, work, name, extra = []) {
  const pkg = path.join(work, `${name}.EXE`);
  const start = process.hrtime.bigint();
  execFileSync(SFXPACK, ['create', '-f', '-o', pkg, '--from-dir', dir, '--extractor', EXTBENCH, '--no-setup',
    '--date', '2000-01-01 00:00', ...extra], { stdio: 'pipe' });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const parts = path.join(work, `${name}-parts`);
  execFileSync(SFXPACK, ['split', pkg, parts], { stdio: 'pipe' });
  const payload = fs.readFileSync(path.join(parts, 'EXTBENCH.EXE'));
  fs.rmSync(parts, { recursive: true, force: true });
  return { payload, zipBytes: payload.length - fs.statSync(EXTBENCH).size, seconds };
}

function zip9(dir, work, name) {
  const out = path.join(work, `${name}.zip`);
  execFileSync('zip', ['-9', '-r', '-q', '-X', out, '.'], { cwd: dir });
  return fs.statSync(out).size;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-extract-'));
  try {
    for (const line of fixedCostLines()) console.log(line);
    const mixed = path.join(work, 'mixed');
    mixedFolder(mixed);
    const stored = path.join(work, 'stored');
    storedFolder(stored);
    const one = path.join(work, 'one');
    copyAs([Buffer.concat(fs.readdirSync(path.join(mixed, 'TEXT')).sort()
      .map((f) => fs.readFileSync(path.join(mixed, 'TEXT', f))))], one, 'TXT');
    const cases = [
      { name: 'PRODUCT', dir: path.join(paths.repoRoot, 'samples', 'product'), what: 'samples/product' },
      { name: 'MIXED', dir: mixed, what: 'mixed folder (text and binary)' },
      { name: 'TEXT', dir: path.join(mixed, 'TEXT'), what: 'its text files only' },
      { name: 'ONE', dir: one, what: 'the same text as one file' },
      { name: 'STORED', dir: stored, what: '1 MiB of random bytes (stored)' },
    ];
    console.log('\ncompression (archive bytes, smaller is better; sfxpack create\'s wall time):');
    const smaller = (ours, zip) => `${((1 - ours / zip) * 100).toFixed(1)}% smaller than zip`;
    for (const c of cases) {
      c.bytes = folderBytes(c.dir);
      Object.assign(c, pack(c.dir, work, c.name));
      const best = pack(c.dir, work, `${c.name}B`, ['--best']);
      c.zip = zip9(c.dir, work, c.name);
      console.log(`  ${c.what}: ${c.bytes} bytes of files -> zip -9 -r ${c.zip}\n` +
        `    default ${c.zipBytes} (${smaller(c.zipBytes, c.zip)}; ${c.seconds.toFixed(2)} s)\n` +
        `    --best  ${best.zipBytes} (${smaller(best.zipBytes, c.zip)}; ${best.seconds.toFixed(2)} s)`);
    }
    await withDos({
      turbo: false, atlas: false, settings: { cpu: { cycles: `fixed ${CYCLES}` } },
      files: cases.map((c) => ({ path: `${c.name}/EXTBENCH.EXE`, contents: new Uint8Array(c.payload) })),
      commands: cases.map((c) => [`cd ${c.name}`, 'EXTBENCH.EXE >NUL', 'cd \\']),
    }, async (dos) => {
      await dos.waitForEnd({ timeout: 300000 });
      console.log(`\nextraction in DOSBox-X at cycles=fixed ${CYCLES} (inflate, CRC-32 and DOS calls; PIT-timed):`);
      for (const c of cases) {
        const [status, ticks] = (await dos.readText(`${c.name}/BENCH.TXT`)).trim().split(' ').map(Number);
        const cycles = (ticks / PIT_HZ) * CYCLES * 1000;
        console.log(`  ${c.what}: exit ${status}, ${(ticks / PIT_HZ * 1000).toFixed(0)} ms emulated, ` +
          `${(cycles / c.bytes).toFixed(1)} cycles per output byte (goal: under 20)`);
      }
    });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.stack || error.message);
  process.exit(1);
});
