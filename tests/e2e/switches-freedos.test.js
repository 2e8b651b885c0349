'use strict';
// An unattended installation (/S) from a batch file on FreeDOS in QEMU: the
// real STUB.EXE with the sample extractor and a batch setup program, no key
// pressed, and what the batch file's IF ERRORLEVEL sees.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { withQemu, endAllQemu } = require('./lib');
const { productPackage, PRODUCT_FILES, errorlevelLines } = require('./support/unattended');

after(endAllQemu);

test('FreeDOS: SETUP.EXE /S /D:C:\\AUTO from a batch file installs with no key pressed, ERRORLEVEL 0', async () => {
  const batch = ['@echo off', 'C:\\PKG\\SETUP.EXE /S /D:C:\\AUTO', ...errorlevelLines('C:\\AUTO.RC'), ''].join('\r\n');
  await withQemu({
    files: [{ path: 'PKG/SETUP.EXE', contents: productPackage() }, { path: 'RUN.BAT', contents: batch }],
    commands: ['call RUN.BAT'],
  }, async (dos) => {
    await dos.waitForEnd();
    assert.equal(await dos.readText('AUTO.RC'), '0\r\n');
    const files = (await dos.listFiles()).filter((f) => f.path.startsWith('AUTO/')).map((f) => f.path).sort();
    assert.deepEqual(files, PRODUCT_FILES);
    assert.equal(await dos.readText('AUTO/DOCS/GUIDE.TXT'), 'a guide\r\n'.repeat(500));
    assert.equal(await dos.readText('AUTO/SETUP.TXT'), 'set up\r\n');
  });
});
