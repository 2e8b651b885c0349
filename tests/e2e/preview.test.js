'use strict';
// sfxpack preview against DOSBox-X: the cells of the preview's PNG files,
// read back through the console font they were drawn with, are the cells
// the real stub puts on the emulator's screen, for the dialog in English
// and in German and for the create question.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, Key, compareScreen, formatDiff, paths } = require('./lib');
const { shown } = require('./support/screens');
const { decodePreview, expectedFromPreview, readFont } = require('./support/preview');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');

// A package of two files made by sfxpack with its built-in stub and
// extractor, and its preview as PNG files.
function packageAndPreview(dir, language, previewOptions = []) {
  const product = path.join(dir, 'PRODUCT');
  fs.mkdirSync(product);
  fs.writeFileSync(path.join(product, 'README.TXT'), 'Read me.\r\n');
  fs.writeFileSync(path.join(product, 'DATA.BIN'), Buffer.alloc(3000, 7));
  const pkg = path.join(dir, 'SETUP.EXE');
  execFileSync(SFXPACK, ['create', '-q', '-o', pkg, '--from-dir', product, '--language', language]);
  const shots = path.join(dir, 'shots');
  execFileSync(SFXPACK, ['preview', pkg, '--png', shots, ...previewOptions]);
  return { pkg, shots };
}

// Reads the screen until it equals the preview (the cursor blinks), then
// fails with the differences of the last screen read.
async function expectPreviewScreen(dos, pngFile, font, name, mono = false) {
  const preview = decodePreview(pngFile, font, { mono });
  let last = null;
  try {
    await dos.waitForScreen((s) => {
      last = s;
      return compareScreen(s, expectedFromPreview(preview, s)).length === 0;
    }, { timeout: 5000, name });
  } catch (error) {
    if (!last) throw error;
  }
  dos.png(name, last.shot);
  const expected = expectedFromPreview(preview, last);
  const diffs = compareScreen(last, expected);
  assert.equal(diffs.length, 0, `${name}:\n${formatDiff(diffs, last, expected)}`);
}

const CASES = [
  { language: 'en', caption: ' Where do you want to extract these files ? ', create: true },
  { language: 'de', caption: ' Wo sollen diese Dateien extrahiert werden? ', create: false },
  { language: 'fr', caption: ' O\x97 voulez-vous extraire ces fichiers ? ', create: false, mono: true },
];

for (const c of CASES) {
  test(`the preview's dialog is the emulator's, in ${c.language}${c.mono ? ' on a monochrome adapter' : ''}`, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-preview-'));
    try {
      const font = readFont();
      const { pkg, shots } = packageAndPreview(dir, c.language, c.mono ? ['--mono'] : []);
      const settings = c.mono ? { dosbox: { machine: 'mda' } } : {};
      await withDos({ files: [{ path: 'SETUP.EXE', contents: new Uint8Array(fs.readFileSync(pkg)) }],
        commands: ['SETUP.EXE'], settings }, async (dos) => {
        await dos.waitForText(shown(c.caption), { row: 11, timeout: 30000, name: `preview-${c.language}-wait` });
        await expectPreviewScreen(dos, path.join(shots, '02-dialog.png'), font, `preview-${c.language}-dialog`, c.mono);
        if (c.create) {
          // The preview types C:\APP, which does not exist (the dialog shows
          // it typed), then Enter: the create question.
          await dos.type('C:\\APP');
          await dos.waitForText('[C:\\APP ', { row: 13, timeout: 10000, name: `preview-${c.language}-typed-wait` });
          await expectPreviewScreen(dos, path.join(shots, '03-typed.png'), font, `preview-${c.language}-typed`);
          await dos.press(Key.Enter);
          await dos.waitForText('Create', { timeout: 10000, name: `preview-${c.language}-create-wait` });
          await expectPreviewScreen(dos, path.join(shots, '04-create.png'), font, `preview-${c.language}-create`);
          await dos.type('n');
        }
        await dos.press(Key.Esc);
        await dos.waitForEnd({ timeout: 30000 });
      });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
