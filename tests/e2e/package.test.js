'use strict';
// A package made by sfxpack from a folder (the sample extractor and the
// files) installs in DOSBox-X; when a file's bytes are damaged after
// packing, the extractor says so and reports the run as failed, and no
// line claims success.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { withDos, Key, toUnicode, paths } = require('./lib');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');
const PRODUCT = path.join(paths.repoRoot, 'samples', 'product');

function packFolder(options = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-e2e-'));
  const out = path.join(dir, 'SETUP.EXE');
  execFileSync(SFXPACK, ['create', '-o', out, '--from-dir', PRODUCT, '--no-setup', ...options], { stdio: 'pipe' });
  const bytes = fs.readFileSync(out);
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}

// A byte in the middle of README.TXT's data in the ZIP changed, after its CRC
// was recorded: its local header is the first "PK\3\4" record followed by
// that name.
function damaged(bytes) {
  const copy = Buffer.from(bytes);
  const name = Buffer.from('README.TXT', 'latin1');
  let at = -1;
  for (let i = copy.indexOf('PK\x03\x04', 0, 'latin1'); i >= 0; i = copy.indexOf('PK\x03\x04', i + 1, 'latin1')) {
    if (copy.readUInt16LE(i + 26) === name.length && copy.subarray(i + 30, i + 30 + name.length).equals(name)) { at = i; break; }
  }
  assert.ok(at > 0, 'README.TXT has a local header in the package');
  const packed = copy.readUInt32LE(at + 18);
  copy[at + 30 + name.length + copy.readUInt16LE(at + 28) + (packed >> 1)] ^= 0x20;
  return copy;
}

function verify(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-e2e-'));
  const file = path.join(dir, 'SETUP.EXE');
  fs.writeFileSync(file, bytes);
  const result = spawnSync(SFXPACK, ['verify', file], { encoding: 'utf8' });
  fs.rmSync(dir, { recursive: true, force: true });
  return result;
}

test('sfxpack verify tells the damaged package from the good one', () => {
  const good = packFolder();
  assert.equal(verify(good).status, 0);
  const bad = verify(damaged(good));
  assert.equal(bad.status, 1, bad.stdout);
});

// With the installer's standard output redirected, the payload inherits
// that handle, so the extractor's report lands in the file byte for byte.
// (The output window itself is checked by the install tests.) The
// extractor's exit code 1 is reported in the error box.
test('a damaged file is reported by the extractor and nothing is reported as success', async () => {
  const pkg = damaged(packFolder());
  await withDos({ files: [{ path: 'SETUP.EXE', contents: pkg }],
    commands: ['md DEST', 'SETUP.EXE >OUT.TXT'] }, async (dos) => {
    await dos.waitForText('Where do you want', { timeout: 30000 });
    await dos.type('C:\\DEST');
    await dos.press(Key.Enter);
    await dos.waitForText('EXTRACT.EXE failed with exit code 1', { row: 19, timeout: 30000, name: 'package-damaged' });
    await dos.type(' ');
    await dos.waitForEnd({ timeout: 30000 });
    const report = await dos.readText('OUT.TXT');
    assert.match(report, /README\.TXT.*DAMAGED/, report);
    assert.match(report, /1 of 7 files failed/, report);
    assert.doesNotMatch(report, /files?, \d+ replaced/, report);
    for (const name of ['INSTALL.BAT', 'LICENSE.TXT', 'STARS.BAT', 'STARS.DAT', 'DOCS\\MANUAL.TXT', 'MAPS\\NORTH\\POLARIS.MAP']) {
      assert.match(report, new RegExp(`${name.replace(/[\\.]/g, '\\$&')}.* ok`), report);
    }
    const files = (await dos.listFiles()).map((f) => f.path);
    assert.ok(files.includes('DEST/STARS.DAT'), files.join(' '));
    assert.ok(!files.includes('DEST/EXTRACT.EXE'), 'the payload copy is deleted');
  });
});

// The extractor speaks the package's language: the one the header forces
// (each carries the extractor built with that language's texts alone; none:
// no texts), or for "auto" the country's (49 here: German), as the installer
// does. Unattended installs (/S), each report in the file its output went to.
test('the extractor writes its lines in the language of the package', async () => {
  const runs = [
    { tag: 'FR', options: ['--language', 'fr'], totals: '7 fichiers, 0 remplacés', result: 'ok' },
    { tag: 'AUTO', options: [], totals: '7 Dateien, 0 ersetzt', result: 'ok' },
    { tag: 'ES', options: ['--language', 'es'], totals: '7 archivos, 0 reemplazados', result: 'ok' },
    { tag: 'EN', options: ['--language', 'en'], totals: '7 files, 0 replaced', result: 'ok' },
    { tag: 'DE', options: ['--language', 'de'], totals: '7 Dateien, 0 ersetzt', result: 'ok' },
    { tag: 'IT', options: ['--language', 'it'], totals: '7 file, 0 sostituiti', result: 'ok' },
    { tag: 'NONE', options: ['--language', 'none'], totals: '', result: '' },
  ];
  await withDos({
    settings: { config: { country: 49 } },
    files: runs.map((r) => ({ path: `${r.tag}.EXE`, contents: packFolder(r.options) })),
    // Each install leaves its destination the current directory.
    commands: runs.map((r) => [`C:\\${r.tag}.EXE /S /D:C:\\${r.tag} >C:\\${r.tag}.TXT`, 'cd \\']),
  }, async (dos) => {
    await dos.waitForEnd({ timeout: 120000 });
    for (const r of runs) {
      const text = Buffer.from(await dos.readFile(`${r.tag}.TXT`)).toString('latin1');
      const lines = text.split('\r\n').filter((l) => l !== '')
        .map((l) => Array.from(l, (ch) => toUnicode(ch.charCodeAt(0))).join(''));
      assert.equal(lines.length, 8, `${r.tag}: ${text}`);
      assert.equal(lines[7], `100% ${r.totals}`, `${r.tag}: ${text}`);
      assert.ok(lines.slice(0, 7).every((l) => l.endsWith(` ${r.result}`)), `${r.tag}: ${text}`);
    }
  });
});
