'use strict';
// Where the harness finds the repository and keeps what it makes.
const path = require('node:path');
const fs = require('node:fs');

const e2eDir = path.resolve(__dirname, '..');
const repoRoot = path.resolve(e2eDir, '..', '..');
const buildDir = path.join(repoRoot, 'build');
const cacheDir = path.join(buildDir, 'e2e-cache');
const artifactsDir = path.join(buildDir, 'e2e-artifacts');
const fixturesDir = path.join(e2eDir, 'fixtures');
const dosBuildDir = path.join(buildDir, 'dos');

function ensureDir(dir) {
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

// Writes a file so that a reader in another process sees either nothing or
// the whole file (several test processes may build the same cache entry).
function writeFileAtomic(file, data) {
  ensureDir(path.dirname(file));
  const tmp = `${file}.${process.pid}.${Date.now()}.tmp`;
  fs.writeFileSync(tmp, data);
  fs.renameSync(tmp, file);
}

module.exports = {
  repoRoot, buildDir, cacheDir, artifactsDir, fixturesDir, dosBuildDir, ensureDir, writeFileAtomic,
};
