'use strict';
// The DOS test programs (build/dos/payloads) run directly in DOSBox-X, so
// that the installer's tests can rely on them: their console output, the
// files they leave, their exit codes, the command tail they see, the
// directory they leave current and the memory a child gets.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { boot, hostFile, saveErrorlevel } = require('./lib');

const PAYLOADS = 'build/dos/payloads';
const programs = ['CHATTY', 'MARKER', 'CDAWAY', 'MEMPROBE'].map((name) => hostFile(`${PAYLOADS}/${name}.EXE`));

let dos;

before(async () => {
  dos = await boot({
    atlas: false,
    files: programs,
    commands: [
      'CHATTY.EXE >CHATTY.OUT', saveErrorlevel('CHATTY.RC'),
      'MARKER.EXE hello  world', saveErrorlevel('MARKER.RC'),
      'md QUIET', 'cd QUIET', '..\\MARKER.EXE', 'cd \\',
      'md CD', 'cd CD', '..\\CDAWAY.EXE >..\\CDAWAY.OUT', saveErrorlevel('CDAWAY.RC'),
      'echo after>AFTER.TXT', 'cd \\',
      'MEMPROBE.EXE >MEMPROBE.OUT', saveErrorlevel('MEMPROBE.RC'),
    ],
  });
  await dos.waitForEnd({ timeout: 60000 });
});

after(async () => {
  if (dos) await dos.close();
});

test('CHATTY prints 20 numbered lines through DOS, writes two files and exits with 0', async () => {
  let expected = '';
  for (let i = 1; i <= 20; i++) expected += `line ${String(i).padStart(2, '0')} of 20 from CHATTY\r\n`;
  expected += 'files written\r\n';
  assert.equal(await dos.readText('CHATTY.OUT'), expected);
  assert.equal(await dos.readText('README.TXT'), 'Written by CHATTY.\r\n');
  const data = await dos.readFile('DATA.BIN');
  assert.equal(data.length, 3000);
  const wrong = data.findIndex((byte, i) => byte !== i % 250);
  assert.equal(wrong, -1, `DATA.BIN byte ${wrong} is ${data[wrong]}`);
  assert.equal(await dos.exitCode('CHATTY.RC'), 0);
});

test('MARKER records its command tail exactly and exits with 3', async () => {
  assert.equal(await dos.readText('MARKER.TXT'), 'tail=[ hello  world]\r\n');
  assert.equal(await dos.readText('QUIET/MARKER.TXT'), 'tail=[]\r\n');
  assert.equal(await dos.exitCode('MARKER.RC'), 3);
});

test('CDAWAY leaves its new subdirectory current after it ends', async () => {
  assert.equal(await dos.readText('CDAWAY.OUT'), 'CDAWAY is now in AWAY\r\n');
  assert.equal(await dos.readText('CD/AWAY/HERE.TXT'), 'CDAWAY was here\r\n');
  // The shell's next command ran in the directory CDAWAY chose.
  assert.ok(await dos.exists('CD/AWAY/AFTER.TXT'));
  assert.ok(!(await dos.exists('CD/AFTER.TXT')));
  assert.equal(await dos.exitCode('CDAWAY.RC'), 0);
});

test('MEMPROBE prints the largest free block and writes it to MEM.TXT', async (t) => {
  const mem = (await dos.readText('MEM.TXT')).match(/^(\d+)\r\n$/);
  assert.ok(mem, 'MEM.TXT holds one decimal number');
  const paragraphs = Number(mem[1]);
  assert.equal(await dos.readText('MEMPROBE.OUT'), `largest free block: ${paragraphs} paragraphs\r\n`);
  // Conventional memory minus DOS and the shell: far more than 400 KiB.
  assert.ok(paragraphs > 25600 && paragraphs < 40960, `${paragraphs} paragraphs`);
  t.diagnostic(`largest free block seen by a program run directly: ${paragraphs} paragraphs`);
  assert.equal(await dos.exitCode('MEMPROBE.RC'), 0);
});
