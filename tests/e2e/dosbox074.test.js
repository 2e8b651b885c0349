'use strict';
// Whole installations in Debian's DOSBox 0.74 (package `dosbox`), judged by
// what they leave in the host folder mounted as C: and by the screen at the
// moment each payload ends. That emulator presses no keys for us, so
// KEYBUF.COM puts each installation's keys into the BIOS keyboard buffer just
// before the package starts, in the same autoexec; and its screen cannot be
// read while it runs, so SCRDUMP.COM, loaded first, writes video memory to
// C:\SCREENn.BIN whenever a program ends (n counts the endings):
//  - the stub with CHATTY as its payload and MARKER.EXE as its setup program,
//    started from C:\DEST, where Enter accepts the directory offered;
//  - a package made by sfxpack (the sample extractor and its archive, a batch
//    setup program run through COMSPEC), started from C:\, where C:\PRODUCT
//    is typed and created on Y;
//  - what the stub refuses: an existing PAYLOAD.EXE answered N, a package
//    whose payload has its own name (a key for the can't-create box); and a
//    destination typed with a trailing backslash. (A box after the payload
//    cannot be answered here: the keyboard is emptied before the payload.)
//  - the sfxpack package once more, unattended (/S /D:C:\AUTO): no key.
// The emulator runs headless and is killed if it has not ended in time.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const { fixturePath, saveErrorlevel, ERRORLEVEL_BATCH, errorlevelBatch, paths } = require('./lib');
const { installerScreen, withOutputWindow, differingRows } = require('./support/screens');
const { buildPackage, dosProgram, QUIET_PAYLOAD } = require('./support/package');

const DOSBOX = 'dosbox';
const TIMEOUT_MS = 60000;
const KILL_GRACE_MS = 5000;
const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');

// Bytes that are not all alike; 40,000 of them make the payload copy take two
// 32 KiB chunks.
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 31 + (i >> 9)) & 0xff));

const OLDER_FILE = bytePattern(3000);
const SELF_PACKAGE = buildPackage({ payload: QUIET_PAYLOAD, payloadName: 'SETUP.EXE' });

// The product that sfxpack packs: its setup program leaves DONE.TXT.
const PRODUCT = {
  'README.TXT': Buffer.from('ACME product, installed by the stub in DOSBox 0.74.\r\n', 'latin1'),
  'DATA.BIN': bytePattern(40000),
  'INSTALL.BAT': Buffer.from('@echo off\r\necho installed>DONE.TXT\r\n', 'latin1'),
};

function onPath(program) {
  return (process.env.PATH || '').split(path.delimiter).some((dir) => {
    try {
      fs.accessSync(path.join(dir, program), fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  });
}

function packProduct(work) {
  const folder = path.join(work, 'product');
  fs.mkdirSync(folder);
  for (const [name, bytes] of Object.entries(PRODUCT)) fs.writeFileSync(path.join(folder, name), bytes);
  const out = path.join(work, 'PRODPKG.EXE');
  execFileSync(SFXPACK, ['create', '-o', out, '--from-dir', folder, '--setup', 'INSTALL.BAT'], { stdio: 'pipe' });
  return fs.readFileSync(out);
}

// Every file under `root`, as 'DIR/NAME' sorted.
function listFiles(root, dir = '') {
  return fs.readdirSync(path.join(root, dir), { withFileTypes: true }).flatMap((entry) => {
    const rel = dir ? `${dir}/${entry.name}` : entry.name;
    return entry.isDirectory() ? listFiles(root, rel) : [rel];
  }).sort();
}

// Runs DOSBox on `conf` until it ends by itself, or kills it after
// TIMEOUT_MS. Resolves with its exit, its output and how long it took.
function runDosbox(work, conf) {
  const confFile = path.join(work, 'dosbox.conf');
  fs.writeFileSync(confFile, conf);
  // HOME: a folder of its own, so no user configuration is read or written.
  const home = path.join(work, 'home');
  fs.mkdirSync(home);
  const env = { ...process.env, HOME: home, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' };
  const started = Date.now();
  return new Promise((resolve, reject) => {
    const child = spawn(DOSBOX, ['-conf', confFile], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    // Asked to quit first, so that it writes out what it printed; killed
    // if that does not end it either.
    let timedOut = false;
    let killTimer = null;
    const timer = setTimeout(() => {
      timedOut = true;
      child.kill('SIGTERM');
      killTimer = setTimeout(() => child.kill('SIGKILL'), KILL_GRACE_MS);
    }, TIMEOUT_MS);
    const stop = () => {
      clearTimeout(timer);
      clearTimeout(killTimer);
    };
    child.on('error', (error) => {
      stop();
      reject(error);
    });
    child.on('close', (code, signal) => {
      stop();
      resolve({ code, signal, timedOut, output, ms: Date.now() - started });
    });
  });
}

// The programs that end, in order, each leaving its SCREENn.BIN: KEYBUF,
// CHATTY, MARKER, the first package, KEYBUF, the extractor, then the
// interpreter and the second package.
const CHATTY_ENDS = 1;
const EXTRACTOR_ENDS = 5;
// The output window's inner area.
const INNER = { row: 17, col: 4, rows: 5, cols: 72 };
const inside = (row, col) => row >= INNER.row && row < INNER.row + INNER.rows &&
  col >= INNER.col && col < INNER.col + INNER.cols;

const innerText = (bytes) => Array.from({ length: INNER.rows }, (_, r) =>
  Array.from({ length: INNER.cols }, (_, c) => String.fromCharCode(bytes[((INNER.row + r) * 80 + INNER.col + c) * 2])).join('').trimEnd());

// What DOSBox printed, less the line it logs for every redirection.
const logTail = (output) => output.split('\n').filter((l) => !/^SHELL:Redirect/.test(l)).slice(-15).join('\n');

// The two installations, one after the other in one autoexec.
function prepareDrive(work) {
  const drive = path.join(work, 'c');
  fs.mkdirSync(path.join(drive, 'DEST'), { recursive: true });
  const files = {
    'KEYBUF.COM': fs.readFileSync(fixturePath('keybuf')),
    'SCRDUMP.COM': fs.readFileSync(fixturePath('scrdump')),
    [ERRORLEVEL_BATCH]: errorlevelBatch(),
    'SETUP.EXE': buildPackage({ payload: dosProgram('CHATTY'), setupName: 'MARKER.EXE' }),
    'DEST/MARKER.EXE': dosProgram('MARKER'),
    'PRODPKG.EXE': packProduct(work),
    'KEEPPKG.EXE': buildPackage({ payload: QUIET_PAYLOAD }),
    'KEEP/PAYLOAD.EXE': OLDER_FILE,
    'SELF/SETUP.EXE': SELF_PACKAGE,
    'GAMEPKG.EXE': buildPackage({ payload: dosProgram('CHATTY') }),
  };
  for (const dir of ['KEEP', 'SELF', 'GAMES']) fs.mkdirSync(path.join(drive, dir), { recursive: true });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(drive, name), bytes);
  const conf = [
    '[sdl]', 'output=surface',
    '[mixer]', 'nosound=true',
    '[midi]', 'mpu401=none', 'mididevice=none',
    '[autoexec]',
    '@echo off',
    `mount c "${drive}"`,
    'c:',
    'C:\\SCRDUMP.COM',
    'cd DEST', 'C:\\KEYBUF.COM ~', 'C:\\SETUP.EXE', saveErrorlevel('DEST.RC'), 'cd \\',
    'C:\\KEYBUF.COM C:\\PRODUCT~Y', 'C:\\PRODPKG.EXE', saveErrorlevel('PRODUCT.RC'), 'cd \\',
    'cd KEEP', 'C:\\KEYBUF.COM ~N', 'C:\\KEEPPKG.EXE', 'cd \\',
    'cd SELF', 'C:\\KEYBUF.COM ~X', 'SETUP.EXE', 'cd \\',
    'C:\\KEYBUF.COM C:\\GAMES\\~', 'C:\\GAMEPKG.EXE', 'cd \\',
    'C:\\PRODPKG.EXE /S /D:C:\\AUTO', saveErrorlevel('AUTO.RC'),
    'exit', '',
  ].join('\n');
  return { drive, conf };
}

test('whole installations in DOSBox 0.74, judged by the files they leave and the screen as each payload ends', async (t) => {
  assert.ok(onPath(DOSBOX), `${DOSBOX} is not installed: install the Debian package "dosbox" ` +
    '(apt-get install -y dosbox) to run this test');
  assert.ok(fs.existsSync(SFXPACK), `${SFXPACK} is missing: run make host`);
  const version = spawnSync(DOSBOX, ['-version'], { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } });
  t.diagnostic((version.stdout || '').split('\n').find((l) => /version/i.test(l)) || 'dosbox: no version line');

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dosbox074-'));
  let passed = 0;
  try {
    const { drive, conf } = prepareDrive(work);
    const run = await runDosbox(work, conf);
    t.diagnostic(`dosbox ran ${(run.ms / 1000).toFixed(1)} s`);
    const where = `files on C: (kept in ${drive}): ${listFiles(drive).join(' ')}\ndosbox printed:\n${logTail(run.output)}`;
    assert.ok(!run.timedOut, `dosbox had not ended after ${TIMEOUT_MS / 1000} s and was killed\n${where}`);
    assert.equal(run.code, 0, `dosbox ended with ${run.signal || run.code}\n${where}`);

    const read = (file) => fs.readFileSync(path.join(drive, file));
    const rc = (file) => {
      const m = read(file).toString('latin1').match(/^(\d+)\r\n$/);
      assert.ok(m, `${file} holds one number`);
      return Number(m[1]);
    };
    const filesUnder = (dir) => listFiles(path.join(drive, dir));

    await t.test('Enter accepts the current directory: the payload runs, its copy goes, the setup program runs', () => {
      assert.deepEqual(filesUnder('DEST'), ['DATA.BIN', 'MARKER.EXE', 'MARKER.TXT', 'README.TXT'],
        'the payload copy is gone');
      assert.equal(read('DEST/README.TXT').toString('latin1'), 'Written by CHATTY.\r\n');
      assert.deepEqual(read('DEST/DATA.BIN'), Buffer.from(Array.from({ length: 3000 }, (_, i) => i % 250)));
      assert.equal(read('DEST/MARKER.TXT').toString('latin1'), 'tail=[]\r\n', 'the setup program ran with an empty tail');
      assert.equal(rc('DEST.RC'), 0, 'status 0 although MARKER ends with 3');
      passed++;
    });

    // Output that missed the window would have scrolled the whole screen.
    await t.test("when the payload ends, its last lines are inside the output window and the screen is the installer's", () => {
      const expected = withOutputWindow(installerScreen({ status: 'Extracting files...' }), [
        'line 18 of 20 from CHATTY', 'line 19 of 20 from CHATTY', 'line 20 of 20 from CHATTY', 'files written',
      ]);
      const rows = differingRows(read(`SCREEN${CHATTY_ENDS}.BIN`), expected);
      assert.deepEqual(rows, [], `the screen as CHATTY ended:\n${rows.join('\n')}`);
      passed++;
    });

    await t.test("when the extractor ends, its output is inside the window and the rest is the installer's", () => {
      const bytes = read(`SCREEN${EXTRACTOR_ENDS}.BIN`);
      const rows = differingRows(bytes, withOutputWindow(installerScreen({ status: 'Extracting files...' }), []), inside);
      assert.deepEqual(rows, [], `the screen as the extractor ended:\n${rows.join('\n')}`);
      const lines = innerText(bytes);
      t.diagnostic(`the window as the extractor ended: ${JSON.stringify(lines)}`);
      assert.ok(lines.some((line) => line.includes('README.TXT')), 'the extractor names its files in the window');
      passed++;
    });

    await t.test('a typed directory is created on Y: an sfxpack package extracts into it, its batch file runs', () => {
      assert.deepEqual(filesUnder('PRODUCT'), ['DATA.BIN', 'DONE.TXT', 'INSTALL.BAT', 'README.TXT'],
        'the extractor copy is gone');
      for (const [name, bytes] of Object.entries(PRODUCT)) assert.deepEqual(read(`PRODUCT/${name}`), bytes, name);
      assert.equal(read('PRODUCT/DONE.TXT').toString('latin1'), 'installed\r\n', 'INSTALL.BAT ran through COMSPEC');
      assert.equal(rc('PRODUCT.RC'), 0);
      passed++;
    });

    await t.test('what the stub refuses: an overwrite, its own file; a typed trailing backslash', () => {
      assert.deepEqual(read('KEEP/PAYLOAD.EXE'), OLDER_FILE, 'N keeps the older file byte for byte');
      assert.deepEqual(read('SELF/SETUP.EXE'), SELF_PACKAGE, 'the package is whole');
      assert.deepEqual(filesUnder('GAMES'), ['DATA.BIN', 'README.TXT'], 'C:\\GAMES\\ took the payload');
      passed++;
    });

    await t.test('/S /D:C:\\AUTO installs with no key pressed and ends with 0', () => {
      assert.deepEqual(filesUnder('AUTO'), ['DATA.BIN', 'DONE.TXT', 'INSTALL.BAT', 'README.TXT']);
      for (const [name, bytes] of Object.entries(PRODUCT)) assert.deepEqual(read(`AUTO/${name}`), bytes, name);
      assert.equal(rc('AUTO.RC'), 0);
      passed++;
    });
  } finally {
    // A failed run's folder stays for a look.
    if (passed === 6) fs.rmSync(work, { recursive: true, force: true });
    else t.diagnostic(`the run's folder is kept: ${work}`);
  }
});
