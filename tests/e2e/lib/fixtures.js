'use strict';
// Our own tiny DOS programs: fixtures/NAME.S assembled into NAME.COM with the
// host binutils (.code16, linked at 100h as a flat binary). Built once per
// version of the source and of the files it includes (.include "FILE", from
// fixtures/), and cached under build/e2e-cache/fixtures/.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const { fixturesDir, cacheDir, ensureDir, writeFileAtomic } = require('./paths');

function fixturePath(name) {
  const source = path.join(fixturesDir, `${name.toLowerCase()}.S`);
  const text = fs.readFileSync(source);
  const digest = crypto.createHash('sha256').update(text);
  for (const [, included] of text.toString('latin1').matchAll(/^\s*\.include\s+"([^"]+)"/gm)) {
    digest.update(included).update(fs.readFileSync(path.join(fixturesDir, included)));
  }
  const hash = digest.digest('hex').slice(0, 16);
  const out = path.join(cacheDir, 'fixtures', `${name.toUpperCase()}-${hash}.COM`);
  if (fs.existsSync(out)) return out;

  const work = ensureDir(path.join(cacheDir, 'fixtures', `work-${process.pid}`));
  try {
    const obj = path.join(work, `${name}.o`);
    const bin = path.join(work, `${name}.bin`);
    execFileSync('as', ['--32', '-I', fixturesDir, '-o', obj, source], { stdio: 'pipe' });
    execFileSync('ld', ['-m', 'elf_i386', '-Ttext=0x100', '--oformat', 'binary',
      '-e', 'start', '-o', bin, obj], { stdio: 'pipe' });
    writeFileAtomic(out, fs.readFileSync(bin));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return out;
}

// A file entry for boot(): the fixture NAME.COM under its DOS name.
function fixture(name, dosPath = `${name.toUpperCase()}.COM`) {
  return { path: dosPath, contents: new Uint8Array(fs.readFileSync(fixturePath(name))) };
}

module.exports = { fixturePath, fixture };
