'use strict';
// sfxpack as a packager gets it: `make install` into a fresh prefix, a
// package made there from a folder alone (no stub, extractor or build tree
// named), installed in DOSBox-X: the files extracted and the setup batch
// file run.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, Key, paths } = require('./lib');

const README = 'Installed by a package from an installed sfxpack.\r\n';

test('a package built by the installed sfxpack installs in DOSBox-X', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-installed-'));
  try {
    const prefix = path.join(dir, 'prefix');
    execFileSync('make', ['-s', '-C', paths.repoRoot, 'install', `PREFIX=${prefix}`], { stdio: 'pipe' });
    const sfxpack = path.join(prefix, 'bin', 'sfxpack');
    assert.ok(fs.existsSync(path.join(prefix, 'share', 'man', 'man1', 'sfxpack.1')));

    const product = path.join(dir, 'product');
    fs.mkdirSync(product);
    fs.writeFileSync(path.join(product, 'README.TXT'), README);
    fs.writeFileSync(path.join(product, 'INSTALL.BAT'), '@echo off\r\necho setup ran>DONE.TXT\r\n');
    // Run from a folder with no build tree above it.
    const work = path.join(dir, 'work');
    fs.mkdirSync(work);
    execFileSync(sfxpack, ['create', '-o', 'SETUP.EXE', '--from-dir', product, '--setup', 'INSTALL.BAT'],
      { cwd: work, stdio: 'pipe' });
    const pkg = fs.readFileSync(path.join(work, 'SETUP.EXE'));
    assert.deepEqual(pkg.subarray(0, fs.statSync(path.join(paths.dosBuildDir, 'STUB.EXE')).size),
      fs.readFileSync(path.join(paths.dosBuildDir, 'STUB.EXE')), 'the package starts with the built stub');

    await withDos({ files: [{ path: 'SETUP.EXE', contents: new Uint8Array(pkg) }], commands: ['SETUP.EXE'] },
      async (dos) => {
        await dos.waitForText('Where do you want', { timeout: 30000, name: 'installed-dialog' });
        await dos.type('C:\\APP');
        await dos.press(Key.Enter);
        await dos.waitForText('Create', { timeout: 10000, name: 'installed-create' });
        await dos.type('y');
        await dos.waitForEnd({ timeout: 60000 });
        assert.equal(await dos.readText('APP/README.TXT'), README);
        assert.equal(await dos.readText('APP/DONE.TXT'), 'setup ran\r\n');
        const files = (await dos.listFiles()).map((f) => f.path);
        assert.ok(!files.includes('APP/EXTRACT.EXE'), 'the payload copy is deleted');
      });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
