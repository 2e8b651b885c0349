'use strict';
// A product folder with two levels of subfolders, an empty file, a 300 KB
// text file and a read-only file, packed by sfxpack and installed through
// the stub onto a FAT floppy image in DOSBox-X (a mounted host folder keeps
// no DOS dates). The image is read back on the host with mtools: every
// file byte for byte, each date and time as packed, the read-only bit.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { withDos, saveErrorlevel, Key, paths } = require('./lib');
const { shown } = require('./support/screens');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');
// mtools reads an image without a drive letter set up; times in UTC, as packed.
const MTOOLS_ENV = { ...process.env, MTOOLS_SKIP_CHECK: '1', TZ: 'UTC' };

function text(size) {
  const lines = [];
  for (let i = 0, n = 0; n < size; i++) {
    const line = `${i}: the quick brown fox reads page ${i % 97} of the manual\r\n`;
    lines.push(line);
    n += line.length;
  }
  return Buffer.from(lines.join(''), 'latin1').subarray(0, size);
}

function noise(size, seed) {
  const data = Buffer.alloc(size);
  let x = seed;
  for (let i = 0; i < size; i++) {
    x = (x * 1103515245 + 12345) >>> 0;
    data[i] = x >>> 24;
  }
  return data;
}

const utc = (y, mo, d, h, mi, s) => Date.UTC(y, mo - 1, d, h, mi, s) / 1000;

// Each file: its bytes, its modification time (seconds, UTC) and whether it is read-only.
const PRODUCT = {
  'README.TXT': { data: Buffer.from('Thank you for installing.\r\n', 'latin1'), mtime: utc(1995, 6, 15, 10, 20, 30), readOnly: true },
  'EMPTY.DAT': { data: Buffer.alloc(0), mtime: utc(1980, 1, 1, 0, 0, 0) },
  'MANUAL.TXT': { data: text(300000), mtime: utc(2024, 2, 29, 23, 59, 58) },
  'DATA/LEVEL1.DAT': { data: noise(20000, 7), mtime: utc(2001, 9, 9, 1, 46, 40) },
  'DATA/MAPS/MAP01.BIN': { data: noise(5000, 3), mtime: utc(2010, 12, 31, 12, 0, 0) },
  'DATA/MAPS/MAP02.TXT': { data: Buffer.from('map two\r\n', 'latin1'), mtime: utc(1999, 12, 31, 23, 59, 59) },
};

function makeProduct(dir) {
  for (const [name, file] of Object.entries(PRODUCT)) {
    const p = path.join(dir, name);
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, file.data);
    fs.utimesSync(p, file.mtime, file.mtime);
    if (file.readOnly) fs.chmodSync(p, 0o444);
  }
}

test('a product with subfolders installs onto a FAT image with its bytes, dates and read-only bit', async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-product-'));
  try {
    makeProduct(path.join(work, 'product'));
    const setup = path.join(work, 'SETUP.EXE');
    execFileSync(SFXPACK, ['create', '-o', setup, '--from-dir', path.join(work, 'product'), '--no-setup'],
      { stdio: 'pipe', env: MTOOLS_ENV });
    const image = path.join(work, 'PRODUCT.IMG');
    execFileSync('mkfs.fat', ['-C', image, '1440'], { stdio: 'pipe' });
    t.diagnostic(`package: ${fs.statSync(setup).size} bytes for ${Object.values(PRODUCT).reduce((n, f) => n + f.data.length, 0)} bytes of files`);

    await withDos({
      files: [{ path: 'SETUP.EXE', contents: fs.readFileSync(setup) }, { path: 'PRODUCT.IMG', contents: fs.readFileSync(image) }],
      commands: ['imgmount a C:\\PRODUCT.IMG -t floppy >NUL', 'a:', 'C:\\SETUP.EXE', saveErrorlevel('SETUP.RC'), 'c:',
        'imgmount -u a >NUL'],
    }, async (dos) => {
      await dos.waitForText(shown('[A:\\ '), { row: 13, timeout: 30000, name: 'product-dialog' });
      await dos.press(Key.Enter);
      await dos.waitForEnd({ timeout: 60000 });
      assert.equal(await dos.exitCode('SETUP.RC'), 0);
      fs.writeFileSync(image, await dos.readFile('PRODUCT.IMG'));
    });

    const out = path.join(work, 'out');
    fs.mkdirSync(out);
    execFileSync('mcopy', ['-s', '-m', '-n', '-i', image, '::*', `${out}/`], { env: MTOOLS_ENV });
    const found = [];
    const walk = (dir, prefix) => {
      for (const name of fs.readdirSync(dir).sort()) {
        const p = path.join(dir, name);
        if (fs.statSync(p).isDirectory()) walk(p, `${prefix}${name}/`);
        else found.push(`${prefix}${name}`);
      }
    };
    walk(out, '');
    assert.deepEqual(found, Object.keys(PRODUCT).sort(), 'the files on the image; the payload copy is gone');
    for (const [name, file] of Object.entries(PRODUCT)) {
      const p = path.join(out, name);
      assert.ok(fs.readFileSync(p).equals(file.data), `${name}: bytes differ`);
      // DOS keeps times in 2-second steps.
      const expected = file.mtime - (file.mtime % 2);
      assert.equal(fs.statSync(p).mtimeMs / 1000, expected, `${name}: ${fs.statSync(p).mtime.toISOString()}`);
    }
    const attributes = spawnSync('mattrib', ['-i', image, '-/', '::'], { env: MTOOLS_ENV, encoding: 'utf8' }).stdout;
    for (const name of Object.keys(PRODUCT)) {
      const line = attributes.split('\n').find((l) => l.endsWith(`::/${name}`));
      assert.ok(line, `mattrib lists ${name}:\n${attributes}`);
      assert.equal(/^.{4,8}R/.test(line), Boolean(PRODUCT[name].readOnly), `read-only bit of ${name}: ${line}`);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
