'use strict';
// What the unattended-install tests share: a product packed by sfxpack with
// the sample extractor, the files it installs, and batch lines that write
// what IF ERRORLEVEL sees.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { paths } = require('../lib');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');

// Two files and a batch setup program that leaves SETUP.TXT.
function productPackage() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-unattended-'));
  try {
    const dir = path.join(work, 'product');
    fs.mkdirSync(path.join(dir, 'DOCS'), { recursive: true });
    fs.writeFileSync(path.join(dir, 'README.TXT'), 'read me\r\n');
    fs.writeFileSync(path.join(dir, 'DOCS', 'GUIDE.TXT'), 'a guide\r\n'.repeat(500));
    fs.writeFileSync(path.join(dir, 'GO.BAT'), '@echo off\r\necho set up>SETUP.TXT\r\n');
    const setup = path.join(work, 'SETUP.EXE');
    execFileSync(SFXPACK, ['create', '-q', '-o', setup, '--from-dir', dir, '--setup', 'GO.BAT'], { stdio: 'pipe' });
    return fs.readFileSync(setup);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Below the destination once the setup program has run.
const PRODUCT_FILES = ['AUTO/DOCS', 'AUTO/DOCS/GUIDE.TXT', 'AUTO/GO.BAT', 'AUTO/README.TXT', 'AUTO/SETUP.TXT'];

// "0" or "1 or more" into `file`, from the ERRORLEVEL of the line before.
const errorlevelLines = (file) => [`IF ERRORLEVEL 1 echo 1 or more>${file}`, `IF NOT ERRORLEVEL 1 echo 0>${file}`];

module.exports = { productPackage, PRODUCT_FILES, errorlevelLines };
