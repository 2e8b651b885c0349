'use strict';
// The packed STUB.EXE as shipped, on FreeDOS in QEMU (lib/qemu.js): a DOS
// kernel of its own, which sends console output through int 29h, on a real
// PC BIOS. The bare stub, the sample product installed through the keyboard,
// Esc, the golden installation (a setup program that is missing at its
// end), a file kept on "n", a payload that fails, the interrupt vectors
// given back, and the memory held while the payload runs. Screens are
// checked whole, byte for byte.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withQemu, endAllQemu, saveErrorlevel, fixture, Key, compareScreen, expectGolden, paths } = require('./lib');
const { wholeInstallation } = require('./support/golden-runs');
const { numberIn, heldMemoryBoot } = require('./support/figures');
const { stubBytes, header, buildPackage, dosProgram, QUIET_PAYLOAD } = require('./support/package');
const {
  filled, shown, installerScreen, withOutputWindow, differingRows, expectScreen: expectInstallScreen,
} = require('./support/screens');

after(endAllQemu);

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');
const PRODUCT_DIR = path.join(paths.repoRoot, 'samples', 'product');
// mov ax, 4C01h; int 21h: a payload that ends with exit code 1.
const FAILING_PAYLOAD = Buffer.from([0xb8, 0x01, 0x4c, 0xcd, 0x21]);
const bytePattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 29 + (i >> 8)) & 0xff));

const expectScreen = (dos, expected, name) => expectInstallScreen(dos, expected, `freedos-${name}`);
const fieldShows = (dos, dir, name) =>
  dos.waitForText(shown(`[${dir} `), { row: 13, timeout: 30000, name: `freedos-${name}` });

async function filesUnder(dos, dir) {
  return (await dos.listFiles()).filter((f) => f.path.startsWith(`${dir}/`)).map((f) => f.path.slice(dir.length + 1));
}

test('the bare stub prints its corrupted line; Esc at the dialog clears the screen and writes nothing', async () => {
  await withQemu({
    files: [{ path: 'STUB.EXE', contents: stubBytes() },
      { path: 'ESC/SETUP.EXE', contents: buildPackage({ payload: QUIET_PAYLOAD }) }],
    commands: ['STUB.EXE >OUT.TXT', saveErrorlevel('STUB.RC'), 'cd ESC', 'SETUP.EXE', saveErrorlevel('ESC.RC'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\ESC', 'esc-dialog');
    await dos.press(Key.Esc);
    await expectScreen(dos, filled({ ch: 0x20, attr: 0x07 }), 'esc-cleared');
    await dos.waitForEnd();
    assert.equal(await dos.readText('OUT.TXT'), 'This Zandorivexal file is corrupted\r\r\n');
    assert.equal(await dos.exitCode('STUB.RC'), 0);
    assert.deepEqual(await filesUnder(dos, 'ESC'), ['SETUP.EXE']);
    assert.equal(await dos.exitCode('ESC.RC'), 0);
  });
});

// Every file of a host folder: {'SUB/NAME': bytes}.
function folderFiles(dir, prefix = '') {
  const out = {};
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isDirectory()) Object.assign(out, folderFiles(full, `${prefix}${name}/`));
    else out[`${prefix}${name}`] = fs.readFileSync(full);
  }
  return out;
}

// Whether a row of the window (72 columns) is one of `lines` or a blank,
// or, caught while it is written or scrolled, the start of one of them and
// the rest of another (or of a blank).
function madeOfLines(text, lines) {
  const rows = [...lines.map((l) => l.padEnd(72)), ' '.repeat(72)];
  for (let k = 0; k <= 72; k++) {
    const head = text.slice(0, k);
    const tail = text.slice(k);
    if (rows.some((a) => a.startsWith(head)) && rows.some((b) => b.slice(k) === tail)) return true;
  }
  return false;
}

// The output window's inner cells: rows 17-21, columns 4-75.
const inWindow = (row, col) => row >= 17 && row <= 21 && col >= 4 && col <= 75;
// The window's place on screen: its frame and its shadow (a row below it, two
// columns beside it). It is copied to the screen row by row, then its shadow,
// and taken off the same way: a screen read at 2 ms may catch it half drawn.
const inPlace = (row, col) => row >= 16 && row <= 23 && col >= 3 && col <= 78;

test('the sample product installs: its files byte for byte, the extractor\'s lines in the window alone, the setup run', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-freedos-'));
  try {
    const setup = path.join(work, 'SETUP.EXE');
    execFileSync(SFXPACK, ['create', '-o', setup, '--from-dir', PRODUCT_DIR, '--setup', 'INSTALL.BAT'], { stdio: 'pipe' });
    const pkg = fs.readFileSync(setup);
    // The payload alone, run with its output redirected: the lines it writes.
    const payload = pkg.subarray(stubBytes().length + header().length);
    await withQemu({
      files: [{ path: 'SETUP.EXE', contents: pkg }, { path: 'RAW/EXTRACT.EXE', contents: payload }, fixture('scrdump')],
      commands: ['cd RAW', 'EXTRACT.EXE >C:\\EXTRACT.OUT', 'cd \\', 'SCRDUMP.COM', 'SETUP.EXE', saveErrorlevel('SETUP.RC')],
    }, async (dos) => {
      await fieldShows(dos, 'C:\\', 'product-dialog');
      await dos.type('C:\\STARS\r');
      await dos.waitForText(shown('Directory not found. Create Y/n ?'), { row: 11, timeout: 10000, name: 'freedos-product-create' });
      const from = dos.mark();
      await dos.type('y');
      // INSTALL.BAT, run through COMSPEC on a cleared screen, ends with a pause.
      await dos.waitForText('ACME Star Charts is installed in this directory.', { timeout: 30000, name: 'freedos-product-setup' });
      const during = dos.screensSeen(from);
      await dos.type(' ');
      await dos.waitForEnd({ timeout: 30000 });

      const lines = (await dos.readText('EXTRACT.OUT')).split('\r\n').filter((l) => l);
      assert.ok(lines.length >= 6, `the extractor says what it writes:\n${lines.join('\n')}`);
      // Every screen with the output window up shows the frame, the status
      // box and the shade around it exactly, and in the window only the
      // extractor's lines (or the beginning of one, while it is written).
      const frame = withOutputWindow(installerScreen({ status: 'Extracting files...' }), []);
      // A screen caught while the window is drawn or taken off is checked
      // outside the window's place only; once it stands whole, every cell.
      const windowed = during.filter((s) => s.textAt(16, 32, 16) === ' Self-Extractor ');
      const whole = windowed.filter((s) => compareScreen(s, frame).every((d) => inWindow(d.row, d.col)));
      assert.ok(whole.length > 0, 'the output window was seen whole');
      const shownLines = new Set();
      for (const screen of windowed) {
        const outside = compareScreen(screen, frame).filter((d) => !inPlace(d.row, d.col));
        assert.deepEqual(outside, [], `around the window:\n${screen.render()}`);
      }
      for (const screen of whole) {
        for (let row = 17; row <= 21; row++) {
          const text = screen.textAt(row, 4, 72);
          assert.ok(madeOfLines(text, lines), `row ${row} of the window: ${text}\n${screen.render()}`);
          if (lines.includes(text.trimEnd())) shownLines.add(text.trimEnd());
        }
      }
      assert.ok(shownLines.size > 0, 'lines of the extractor were seen in the window');
      // As the payload ended (SCRDUMP.COM's first dump), the window held its
      // last lines, the cursor on the row below the last.
      const ended = withOutputWindow(installerScreen({ status: 'Extracting files...' }), [...lines.slice(-4), '']);
      const rows = differingRows(await dos.readFile('SCREEN0.BIN'), ended);
      assert.deepEqual(rows, [], `the screen as the extractor ended:\n${rows.join('\n')}`);
      // No other screen shows any of them outside the window's rows (a
      // screen caught while the window is taken off may still hold some there).
      for (const screen of during.filter((s) => !windowed.includes(s))) {
        for (const line of lines) {
          for (let row = 0; row < 25; row++) {
            for (let col = screen.line(row).indexOf(line); col >= 0; col = screen.line(row).indexOf(line, col + 1)) {
              assert.ok(inWindow(row, col), `"${line}" outside the window:\n${screen.render()}`);
            }
          }
        }
      }

      const expected = folderFiles(PRODUCT_DIR);
      const installed = (await dos.listFiles()).filter((f) => f.path.startsWith('STARS/') && !f.dir)
        .map((f) => f.path.slice('STARS/'.length));
      assert.deepEqual(installed, [...Object.keys(expected), 'DONE.TXT'].sort(), 'the payload copy is gone');
      for (const [name, bytes] of Object.entries(expected)) {
        assert.ok(Buffer.from(await dos.readFile(`STARS/${name}`)).equals(bytes), `${name}: bytes differ`);
      }
      assert.equal(await dos.readText('STARS/DONE.TXT'), 'Installation complete.\r\n', 'INSTALL.BAT ran');
      assert.equal(await dos.exitCode('SETUP.RC'), 0);
    });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// The golden scenario of the host tests and DOSBox-X, on FreeDOS: every
// screen of one installation, its error boxes in the dialog, the question
// to replace a file, the payload's output and the box for a setup program
// that is missing, over a background drawn again.
test('one whole installation shows the golden screens, the setup program\'s box included', async () => {
  await wholeInstallation('en', { session: withQemu });
});

test('a file kept on "n"; a payload that fails', async () => {
  const older = bytePattern(3000);
  await withQemu({
    files: [
      { path: 'KEEPPKG.EXE', contents: buildPackage({ payload: QUIET_PAYLOAD }) },
      { path: 'KEEP/PAYLOAD.EXE', contents: older },
      { path: 'FAILPKG.EXE', contents: buildPackage({ payload: FAILING_PAYLOAD, setupName: 'MARKER.EXE', language: 1 }) },
      { path: 'FAIL/KEEP.TXT', contents: '' }, { path: 'FAIL/MARKER.EXE', contents: dosProgram('MARKER') },
    ],
    commands: ['cd KEEP', 'C:\\KEEPPKG.EXE', 'cd \\', 'cd FAIL', 'C:\\FAILPKG.EXE', saveErrorlevel('FAIL.RC'), 'cd \\'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\KEEP', 'keep-dialog');
    await dos.press(Key.Enter);
    await expectScreen(dos, installerScreen({ status: 'PAYLOAD.EXE exists. Overwrite Y/n ?' }), 'keep-question');
    await dos.type('n');

    await fieldShows(dos, 'C:\\FAIL', 'fail-dialog');
    await dos.press(Key.Enter);
    await expectGolden(dos, 'en-payload-failed');
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });

    assert.deepEqual(await filesUnder(dos, 'KEEP'), ['PAYLOAD.EXE']);
    assert.ok(Buffer.from(await dos.readFile('KEEP/PAYLOAD.EXE')).equals(older), 'the older file byte for byte');
    assert.deepEqual(await filesUnder(dos, 'FAIL'), ['KEEP.TXT', 'MARKER.EXE'], 'the copy is gone and MARKER never ran');
    assert.equal(await dos.exitCode('FAIL.RC'), 0);
  });
});

test('interrupt vectors 21h, 23h, 24h and 29h: the installer\'s while the payload runs, as before once it ends', async () => {
  const vectors = fixture('vectors');
  const pkg = buildPackage({ payload: Buffer.from(vectors.contents), payloadName: 'VECTORS.COM' });
  await withQemu({
    files: [vectors, { path: 'SETUP.EXE', contents: pkg }],
    commands: ['VECTORS.COM', 'md DEST', 'cd DEST', 'C:\\SETUP.EXE', 'cd \\', 'VECTORS.COM'],
  }, async (dos) => {
    await fieldShows(dos, 'C:\\DEST', 'vectors-dialog');
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });
    const lines = (await dos.readText('VECTORS.TXT')).split('\r\n');
    assert.equal(lines.length, 4, (await dos.readText('VECTORS.TXT')));
    const [before, during, after] = lines.map((l) => Object.fromEntries(l.split(' ').map((v) => v.split('='))));
    assert.deepEqual(after, before, 'every vector as it was');
    // While the payload runs, Ctrl-Break, critical errors and fast console
    // output lead into the installer, whose code sits below the payload.
    for (const vector of ['23', '24', '29']) {
      assert.notEqual(during[vector], before[vector], `int ${vector}h is the installer's while the payload runs`);
      assert.equal(during[vector].slice(0, 4), during['23'].slice(0, 4), `int ${vector}h leads into the installer's code`);
    }
    assert.deepEqual(await filesUnder(dos, 'DEST'), [], 'the payload copy is gone');
  });
});

test('the memory a payload gets under the installer against run alone', async (t) => {
  await withQemu(heldMemoryBoot(), async (dos) => {
    await fieldShows(dos, 'C:\\MEMI', 'memory-dialog');
    await dos.press(Key.Enter);
    await dos.waitForEnd({ timeout: 30000 });
    const direct = await numberIn(dos, 'DIRECT/MEM.TXT');
    const under = await numberIn(dos, 'MEMI/MEM.TXT');
    t.diagnostic(`FreeDOS: largest free block ${under * 16} bytes under the installer, ${direct * 16} bytes run ` +
      `directly; the installer holds ${(direct - under) * 16} bytes`);
    assert.ok(under < direct, 'the installer holds some memory');
    assert.ok(direct - under < 0x800, `the installer holds ${direct - under} paragraphs`);
    assert.deepEqual(await filesUnder(dos, 'MEMI'), ['MEM.TXT'], 'MEMPROBE ran and its copy is gone');
  });
});
