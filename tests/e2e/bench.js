'use strict';
// make bench: what the installer costs in memory, measured in DOSBox-X.
//
//   node bench.js
//
// 1. Memory held while the payload runs: MEMPROBE (it writes the size of
//    the largest free DOS block to MEM.TXT) run directly and as the payload
//    of a package, in one boot, so both see the same emulator; in DOSBox-X,
//    then on FreeDOS in QEMU.
// 2. Heap and stack peaks of the stub, by language: the measuring build
//    (STUBSTK.EXE) through a whole installation that creates its directory,
//    runs a payload whose output scrolls (CHATTY) and fails to start its
//    setup program, so the error box is shown over the redrawn screen. It writes MEMUSE.TXT (heap and
//    stack) and STACKUSE.TXT (the capture stack) into the destination. Then, in English, the other
//    boxes after the dialog: the question to replace an existing copy (answered yes) and the box of
//    a payload that fails.
// Figures only: nothing here passes or fails.
const fs = require('node:fs');
const path = require('node:path');
const { withDos, withQemu, Key, paths } = require('./lib');
const { buildPackage, measuringStubBytes, dosProgram, QUIET_PAYLOAD } = require('./support/package');
const { fixedCostLines } = require('./support/fixed_cost');
const { numberIn, heldMemoryBoot } = require('./support/figures');

const HELD_GOAL = 28672;
const SIZE_GOAL = 16384;
const LANGUAGES = [
  { code: 1, name: 'English', yes: 'Y' },
  { code: 2, name: 'French', yes: 'O' },
  { code: 3, name: 'German', yes: 'J' },
  { code: 4, name: 'Italian', yes: 'S' },
  { code: 5, name: 'Spanish', yes: 'S' },
];

// The destination field of the dialog, on row 13 in every language.
// mov ax, 4C01h; int 21h: a payload that ends with exit code 1.
const FAILING_PAYLOAD = Buffer.from([0xb8, 0x01, 0x4c, 0xcd, 0x21]);

const fieldShows = (dos, dir) => dos.waitForText(`[${dir} `, { row: 13, timeout: 30000, name: `bench-${dir.replace(/\W+/g, '-')}` });

// session: withDos, or withQemu for FreeDOS.
async function heldMemory(session = withDos) {
  return session(heldMemoryBoot(), async (dos) => {
    await fieldShows(dos, 'C:\\MEMI');
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 60000 });
    const direct = await numberIn(dos, 'DIRECT/MEM.TXT');
    const under = await numberIn(dos, 'MEMI/MEM.TXT');
    return { direct, under };
  });
}

async function peaks() {
  const stub = measuringStubBytes();
  const files = LANGUAGES.map((l) => ({
    path: `P${l.code}.EXE`,
    contents: buildPackage({ stub, payload: dosProgram('CHATTY'), payloadName: 'CHATTY.EXE', setupName: 'NOSUCH.EXE', language: l.code }),
  }));
  const commands = LANGUAGES.map((l) => [`md L${l.code}`, `cd L${l.code}`, `C:\\P${l.code}.EXE`, 'cd \\']);
  return withDos({ files, commands }, async (dos) => {
    const results = [];
    for (const l of LANGUAGES) {
      const dest = `C:\\L${l.code}\\NEW`;
      await fieldShows(dos, `C:\\L${l.code}`);
      await dos.type(dest);
      await fieldShows(dos, dest);
      await dos.press(Key.Enter);
      // The question to create the directory, in the status box.
      await dos.waitForScreen((s) => s.line(11).includes('/'), { timeout: 10000, name: `bench-question-${l.code}` });
      await dos.type(l.yes);
      // The setup program cannot start: the error box waits for a key.
      await dos.waitForScreen((s) => s.textAt(21, 10, 2) === '[ ', { timeout: 30000, name: `bench-error-${l.code}` });
      await dos.type(' ');
      results.push({ language: l, dir: `L${l.code}/NEW` });
    }
    await dos.waitForEnd({ timeout: 60000 });
    for (const r of results) {
      const text = await dos.readText(`${r.dir}/MEMUSE.TXT`);
      const heap = text.match(/heap (\d+)/), stack = text.match(/stack (\d+)/);
      if (!heap || !stack) throw new Error(`${r.dir}/MEMUSE.TXT: ${JSON.stringify(text)}`);
      r.heap = Number(heap[1]);
      r.stack = Number(stack[1]);
      r.capture = await numberIn(dos, `${r.dir}/STACKUSE.TXT`);
    }
    return results;
  });
}

async function failurePeaks() {
  const pkg = buildPackage({ stub: measuringStubBytes(), payload: FAILING_PAYLOAD, setupName: 'NOINST' });
  return withDos({
    files: [{ path: 'FAILPKG.EXE', contents: pkg }, { path: 'FAIL/PAYLOAD.EXE', contents: 'an older copy\r\n' }],
    commands: ['cd FAIL', 'C:\\FAILPKG.EXE', 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\FAIL');
    await dos.press(Key.Enter);
    await dos.waitForScreen((s) => s.line(11).includes('?'), { timeout: 10000, name: 'bench-overwrite' });
    await dos.type('Y');
    await dos.waitForScreen((s) => s.textAt(21, 10, 2) === '[ ', { timeout: 30000, name: 'bench-payload-failed' });
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 60000 });
    const text = await dos.readText('FAIL/MEMUSE.TXT');
    const heap = text.match(/heap (\d+)/), stack = text.match(/stack (\d+)/);
    if (!heap || !stack) throw new Error(`FAIL/MEMUSE.TXT: ${JSON.stringify(text)}`);
    return { heap: Number(heap[1]), stack: Number(stack[1]), capture: await numberIn(dos, 'FAIL/STACKUSE.TXT') };
  });
}

async function main() {
  const size = fs.statSync(path.join(paths.dosBuildDir, 'STUB.EXE')).size;
  const spare = SIZE_GOAL - size;
  const unpacked = fs.statSync(path.join(paths.dosBuildDir, 'STUBFULL.EXE')).size;
  console.log(`STUB.EXE: ${size} bytes (goal under ${SIZE_GOAL}: ${spare >= 0 ? `${spare} to spare` : `${-spare} over`})`);
  console.log(`  unpacked (STUBFULL.EXE): ${unpacked} bytes`);
  for (const line of fixedCostLines()) console.log(line);
  console.log('');
  const { direct, under } = await heldMemory();
  const held = (direct - under) * 16;
  console.log('memory a payload gets (largest free block, MEMPROBE):');
  console.log(`  run directly        ${direct} paragraphs (${direct * 16} bytes)`);
  console.log(`  under the installer ${under} paragraphs (${under * 16} bytes)`);
  console.log(`  held by the installer while the payload runs: ${held} bytes (goal under ${HELD_GOAL}: ${HELD_GOAL - held >= 0 ? `${HELD_GOAL - held} to spare` : `${held - HELD_GOAL} over`})`);
  const freedos = await heldMemory(withQemu);
  const heldThere = (freedos.direct - freedos.under) * 16;
  console.log(`  the same on FreeDOS in QEMU: ${heldThere} bytes held (${freedos.direct * 16} bytes run directly, ` +
    `${freedos.under * 16} under the installer)`);

  const results = await peaks();
  console.log('\npeaks of the measuring build (STUBSTK.EXE), bytes:');
  console.log('  language   heap   stack  capture stack');
  for (const r of results) {
    console.log(`  ${r.language.name.padEnd(9)} ${String(r.heap).padStart(5)}  ${String(r.stack).padStart(6)}  ${String(r.capture).padStart(13)}`);
  }
  const f = await failurePeaks();
  console.log(`  replace + payload failed (English): heap ${f.heap}, stack ${f.stack}, capture stack ${f.capture}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
