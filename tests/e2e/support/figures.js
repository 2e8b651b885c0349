'use strict';
// The figures the measuring programs leave on C:, and the boot that
// measures the memory a payload gets. MEMPROBE writes the largest free DOS
// block, in paragraphs, to MEM.TXT in the current directory; the measuring
// stub writes STACKUSE.TXT. Each such file is one decimal number and CR LF.
const assert = require('node:assert/strict');
const { buildPackage, dosProgram } = require('./package');

async function numberIn(dos, file) {
  const text = await dos.readText(file);
  const m = text.match(/^(\d+)\r\n$/);
  assert.ok(m, `${file} holds one number, not ${JSON.stringify(text)}`);
  return Number(m[1]);
}

// The files and commands of one boot that runs MEMPROBE directly (DIRECT)
// and then as the payload of a package (MEMI), whose dialog then waits for
// Enter at C:\MEMI. The installer holds the difference of the two figures.
function heldMemoryBoot() {
  const memprobe = dosProgram('MEMPROBE');
  const pkg = buildPackage({ payload: memprobe, payloadName: 'MEMPROBE.EXE', setupName: 'NOINST' });
  return {
    files: [{ path: 'MEMPKG.EXE', contents: pkg }, { path: 'MEMPROBE.EXE', contents: memprobe }],
    commands: ['md DIRECT', 'cd DIRECT', 'C:\\MEMPROBE.EXE >NUL', 'cd \\', 'md MEMI', 'cd MEMI', 'C:\\MEMPKG.EXE', 'cd \\'],
  };
}

module.exports = { numberIn, heldMemoryBoot };
