'use strict';
// make screenshots: the pictures in docs/screens/, taken from DOSBox-X runs
// of the real stub (build/dos/STUB.EXE) with the sample product packed by
// sfxpack, or with small packages of the test support where a failure must
// be provoked. Each run is a process of its own (one emulator per process),
// a few at a time; a picture that cannot be taken fails the whole command.
//
//   node screenshots.js OUTDIR          every run, into OUTDIR/*.png
//   node screenshots.js OUTDIR RUN      one run (how the first one works)
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync, spawn } = require('node:child_process');
const { withDos, Key, encodePng, paths } = require('./lib');
const { buildPackage, QUIET_PAYLOAD } = require('./support/package');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');
const WORK = path.join(paths.buildDir, 'screens');

// The sample product packed with the language given ('auto' by default).
function samplePackage(language = 'auto') {
  const file = path.join(WORK, `SAMPLE-${language}.EXE`);
  if (!fs.existsSync(file)) {
    fs.mkdirSync(WORK, { recursive: true });
    execFileSync(SFXPACK, ['create', '-o', file, '--from-dir', path.join(paths.repoRoot, 'samples', 'product'),
      '--setup', 'INSTALL.BAT', '--language', language, '-f'], { stdio: 'pipe' });
  }
  return { path: 'SETUP.EXE', contents: new Uint8Array(fs.readFileSync(file)) };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 31 + (i >> 9)) & 0xff));

// Where the stub draws its boxes (rows of the screen).
const FIELD_ROW = 13;
const STATUS_ROW = 11;
const ERROR_ROW = 19;
const HIT_ANY_KEY_ROW = 21;
const OUTPUT_ROWS = [17, 18, 19, 20, 21];

const hasField = (s) => /\[[A-Z]:\\/.test(s.line(FIELD_ROW));
// The dialog drawn and the cursor moved into its field (and in its on phase).
const dialogReady = (s) => hasField(s) && s.cursor !== null && s.cursor.row === FIELD_ROW;
const boxText = (s, row) => s.line(row).slice(10, 70).trim();
// What a screen shows, without the cursor.
const look = (s) => s.cells.map((line) => line.map((c) => `${c.ch},${c.fg},${c.bg}`).join(' ')).join('\n');
// The error box drawn whole: its frame, its text and its key prompt.
const errorShown = (s) => s.line(17)[9] === '╔' && s.line(HIT_ANY_KEY_ROW)[9] === '╚' && s.line(HIT_ANY_KEY_ROW).includes('[ ') &&
  !s.line(ERROR_ROW).slice(10, 70).includes('▒') && boxText(s, ERROR_ROW) !== '';
const QUESTION = /\b([A-Z])\/[nN] \?/;

// One session's helpers: wait for a screen, keep it under a name.
function shooter(dos, outDir) {
  // A screen that satisfies predicate and looks the same 40 ms later (a
  // box may be caught half drawn); with the cursor in its on phase when
  // such a one follows within 600 ms (the cursor blinks: this keeps the
  // pictures the same from run to run).
  const wait = async (what, predicate, options = {}) => {
    let before = null;
    const first = await dos.waitForScreen((x) => {
      const ok = predicate(x) && before !== null && look(before) === look(x);
      before = predicate(x) ? x : null;
      return ok;
    }, { timeout: 30000, name: `screens-${what}`, interval: 40, ...options });
    for (const deadline = Date.now() + 600; first.cursor === null && Date.now() < deadline; await sleep(15)) {
      const screen = await dos.screen();
      if (screen.cursor !== null && look(screen) === look(first)) return screen;
    }
    return first;
  };
  const keep = (name, screen) => {
    fs.writeFileSync(path.join(outDir, `${name}.png`), encodePng(screen.shot));
    console.log(`  ${name}.png  ${screen.shot.width}x${screen.shot.height}`);
  };
  // An error box, kept, then its key; the box goes unless it ended the
  // program (then the screen stays as it was).
  const errorBox = async (name, { endsProgram = false } = {}) => {
    keep(name, await wait(name, errorShown));
    await dos.type(' ');
    if (endsProgram) return;
    await wait(`${name}-gone`, (s) => !errorShown(s));
  };
  const answerYes = async (name) => {
    const screen = await wait(name, (s) => QUESTION.test(s.line(STATUS_ROW)));
    if (name) keep(name, screen);
    await dos.type(QUESTION.exec(screen.line(STATUS_ROW))[1]);
  };
  return { wait, keep, errorBox, answerYes };
}

// A slow emulated CPU keeps the output window up long enough to be caught;
// the stub's pauses run on the BIOS clock all the same.
const SLOW = { cpu: { cycles: 'fixed 500' } };

// An MZ program of one 512-byte page whose header asks for FFFFh more
// paragraphs than its image at least: DOS refuses to start it.
function greedyProgram() {
  const exe = Buffer.alloc(512);
  exe.write('MZ', 0, 'latin1');
  exe.writeUInt16LE(0, 2);        // bytes in the last page: all 512
  exe.writeUInt16LE(1, 4);        // pages
  exe.writeUInt16LE(2, 8);        // header paragraphs
  exe.writeUInt16LE(0xffff, 10);  // minimum extra paragraphs
  exe.writeUInt16LE(0xffff, 12);  // maximum extra paragraphs
  exe.writeUInt16LE(0x100, 16);   // SP
  exe.set([0xb8, 0x00, 0x4c, 0xcd, 0x21], 32); // mov ax, 4C00h; int 21h
  return exe;
}

const RUNS = {
  // The sample installed: opening screen, dialog, the dialog's errors and
  // question, the output window, the setup program.
  async colour(outDir) {
    await withDos({ turbo: false, settings: SLOW, files: [samplePackage(), { path: 'README.TXT', contents: 'a file\r\n' }],
      commands: ['SETUP.EXE'] }, async (dos) => {
      const s = shooter(dos, outDir);
      s.keep('opening', await s.wait('opening', (x) => x.find('Zandorivexal') !== null && !hasField(x), { interval: 10 }));
      s.keep('dialog', await s.wait('dialog', dialogReady));
      await dos.type('Q:\\\r');
      await s.errorBox('error-bad-disk');
      await dos.type('C:\\README.TXT\r');
      await s.errorBox('error-not-a-dir');
      await dos.type('C:\\NO\\SUCH\r');
      await s.answerYes(null);
      await s.errorBox('error-mkdir-failed');
      await dos.type('C:\\STARS\r');
      await s.answerYes('question');
      s.keep('output', await s.wait('output', (x) => OUTPUT_ROWS.some((r) => /STARS\.DAT +\d+ /.test(x.line(r))),
        { interval: 5 }));
      s.keep('setup', await s.wait('setup', (x) => x.find('installed in this directory') !== null));
      await dos.type(' ');
      await dos.waitForEnd({ timeout: 30000 });
    });
  },

  // Too little free space, and a floppy that fills up during the copy.
  async space(outDir) {
    const full = buildPackage({ payload: bytePattern(100000), payloadSize: 1000 });
    const big = buildPackage({ payload: QUIET_PAYLOAD, payloadSize: 5000000 });
    await withDos({
      mountOptions: '-freesize 1',
      files: [{ path: 'ROOMPKG.EXE', contents: big }, { path: 'FULLPKG.EXE', contents: full },
        { path: 'FILLER.BIN', contents: bytePattern(300000) }],
      commands: ['md PRODUCT', 'cd PRODUCT', 'C:\\ROOMPKG.EXE', 'cd \\',
        'imgmake FLOPPY.IMG -t fd_360 >NUL', 'imgmount a FLOPPY.IMG -t floppy >NUL',
        'copy C:\\FILLER.BIN A:\\ >NUL', 'a:', 'C:\\FULLPKG.EXE', 'c:'],
    }, async (dos) => {
      const s = shooter(dos, outDir);
      await s.wait('room-dialog', hasField);
      await dos.press(Key.Enter);
      await s.errorBox('error-no-room', { endsProgram: true });
      await s.wait('full-dialog', (x) => x.line(FIELD_ROW).includes('[A:\\'));
      await dos.press(Key.Enter);
      await s.errorBox('error-disk-full', { endsProgram: true });
      await dos.waitForEnd({ timeout: 30000 });
    });
  },

  // The payload's name taken by a directory, a payload DOS cannot start (it
  // asks for more memory than there is), a setup program missing, and a
  // batch setup program with no COMSPEC to run it.
  async programs(outDir) {
    const missing = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'NOSUCH.EXE' });
    const taken = buildPackage({ payload: QUIET_PAYLOAD });
    const batch = buildPackage({ payload: QUIET_PAYLOAD, setupName: 'INSTALL.BAT' });
    const unrunnable = buildPackage({ payload: greedyProgram() });
    await withDos({
      files: [{ path: 'TAKENPKG.EXE', contents: taken }, { path: 'TAKEN/PAYLOAD.EXE/KEEP.TXT', contents: '' },
        { path: 'BADPKG.EXE', contents: unrunnable }, { path: 'BAD/KEEP.TXT', contents: '' },
        { path: 'MISSPKG.EXE', contents: missing }, { path: 'MISS/KEEP.TXT', contents: '' },
        { path: 'BATPKG.EXE', contents: batch }, { path: 'BAT/INSTALL.BAT', contents: '@echo off\r\n' }],
      commands: ['cd TAKEN', 'C:\\TAKENPKG.EXE', 'cd \\', 'cd BAD', 'C:\\BADPKG.EXE', 'cd \\', 'cd MISS', 'C:\\MISSPKG.EXE', 'cd \\',
        'cd BAT', 'set COMSPEC=', 'C:\\BATPKG.EXE', 'cd \\'],
    }, async (dos) => {
      const s = shooter(dos, outDir);
      await s.wait('taken-dialog', (x) => x.line(FIELD_ROW).includes('[C:\\TAKEN'));
      await dos.press(Key.Enter);
      await s.errorBox('error-name-taken', { endsProgram: true });
      await s.wait('bad-dialog', (x) => x.line(FIELD_ROW).includes('[C:\\BAD'));
      await dos.press(Key.Enter);
      await s.errorBox('error-payload-failed', { endsProgram: true });
      await s.wait('missing-dialog', (x) => x.line(FIELD_ROW).includes('[C:\\MISS'));
      await dos.press(Key.Enter);
      await s.errorBox('error-setup-missing', { endsProgram: true });
      await s.wait('batch-dialog', (x) => x.line(FIELD_ROW).includes('[C:\\BAT'));
      await dos.press(Key.Enter);
      await s.errorBox('error-no-command-com', { endsProgram: true });
      await dos.waitForEnd({ timeout: 30000 });
    });
  },

  // Monochrome: an MDA (text at B000h, its own attributes).
  async mono(outDir) {
    await withDos({ turbo: false, settings: { ...SLOW, dosbox: { machine: 'mda' } }, files: [samplePackage()],
      commands: ['SETUP.EXE'] }, async (dos) => {
      const s = shooter(dos, outDir);
      s.keep('mono-dialog', await s.wait('mono-dialog', hasField));
      await dos.type('C:\\STARS\r');
      await s.answerYes('mono-question');
      s.keep('mono-output', await s.wait('mono-output', (x) => OUTPUT_ROWS.some((r) => /STARS\.DAT +\d+ /.test(x.line(r))),
        { interval: 5 }));
      await s.wait('mono-setup', (x) => x.find('installed in this directory') !== null);
      await dos.type(' ');
      await dos.waitForEnd({ timeout: 30000 });
    });
  },
};

// The dialog and the question in each language the header can force.
for (const language of ['en', 'fr', 'de', 'it', 'es']) {
  RUNS[`language-${language}`] = async (outDir) => {
    await withDos({ files: [samplePackage(language)], commands: ['SETUP.EXE'] }, async (dos) => {
      const s = shooter(dos, outDir);
      s.keep(`${language}-dialog`, await s.wait(`${language}-dialog`, dialogReady));
      await dos.type('C:\\NEW\r');
      const question = await s.wait(`${language}-question`, (x) => QUESTION.test(x.line(STATUS_ROW)));
      s.keep(`${language}-question`, question);
      await dos.type('N');
      await s.wait(`${language}-no`, (x) => !QUESTION.test(x.line(STATUS_ROW)));
      await dos.press(Key.Esc);
      await dos.waitForEnd({ timeout: 30000 });
    });
  };
}

// Every run in a process of its own, `jobs` at a time.
async function all(outDir, jobs) {
  fs.mkdirSync(outDir, { recursive: true });
  for (const f of fs.readdirSync(outDir)) if (f.endsWith('.png')) fs.rmSync(path.join(outDir, f));
  // Packed afresh here, once, not by several runs at once.
  fs.rmSync(WORK, { recursive: true, force: true });
  for (const language of ['auto', 'en', 'fr', 'de', 'it', 'es']) samplePackage(language);
  const names = Object.keys(RUNS);
  const failed = [];
  const worker = async () => {
    while (names.length > 0) {
      const name = names.shift();
      const child = spawn(process.execPath, [__filename, outDir, name], { stdio: ['ignore', 'pipe', 'pipe'] });
      let output = '';
      child.stdout.on('data', (d) => { output += d; });
      child.stderr.on('data', (d) => { output += d; });
      const code = await new Promise((resolve) => child.on('close', resolve));
      process.stdout.write(`${name}:\n${output}`);
      if (code !== 0) failed.push(name);
    }
  };
  await Promise.all(Array.from({ length: jobs }, worker));
  if (failed.length > 0) throw new Error(`no pictures from: ${failed.join(', ')}`);
  const files = fs.readdirSync(outDir).filter((f) => f.endsWith('.png'));
  const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(outDir, f)).size, 0);
  console.log(`${files.length} pictures in ${path.relative(paths.repoRoot, outDir)}/, ${bytes} bytes`);
}

async function main() {
  const [outDir, run] = process.argv.slice(2);
  if (!outDir || (run && !RUNS[run])) {
    console.error(`usage: node screenshots.js OUTDIR [${Object.keys(RUNS).join('|')}]`);
    process.exit(2);
  }
  if (run) await RUNS[run](path.resolve(outDir));
  else await all(path.resolve(outDir), Number(process.env.E2E_JOBS || 4));
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
