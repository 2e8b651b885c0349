'use strict';
// The real STUB.EXE with a package header behind it, in DOSBox-X: the
// opening screen, the destination dialog and its messages, creating a
// directory, Esc, and the dialog's caption in each language. Every screen
// checked is kept as a PNG under build/e2e-artifacts/.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { withDos, saveErrorlevel, compareScreen, Key } = require('./lib');
const { buildPackage, LANGUAGE_AUTO, QUIET_PAYLOAD } = require('./support/package');
const { filled, shown, dialogScreen: openingScreen, expectScreen: expectDialogScreen } = require('./support/screens');

// ---- the package ---------------------------------------------------------------

function packageFile(language = LANGUAGE_AUTO) {
  return { path: 'SETUP.EXE', contents: new Uint8Array(buildPackage({ payload: QUIET_PAYLOAD, language })) };
}

// Waits for a key without a sign (xor ah, ah; int 16h; mov ax, 4C00h;
// int 21h): run after the installer, it keeps the screen as the installer
// left it until the test has looked.
const WAITKEY = { path: 'WAITKEY.COM', contents: new Uint8Array([0x30, 0xe4, 0xcd, 0x16, 0xb8, 0x00, 0x4c, 0xcd, 0x21]) };

// ---- the screen the installer draws ------------------------------------------------
const expectScreen = (dos, expected, name) => expectDialogScreen(dos, expected, `dialog-${name}`);

const row = (screen, r) => screen.line(r);
// Cleared in the start-up attribute, 07h.
const CLEARED = filled({ ch: 0x20, attr: 0x07 });

const TEXTS = {
  en: {
    title: ' Zandorivexal: Self-Extractor ',
    caption: ' Where do you want to extract these files ? ',
  },
  fr: { title: ' Zandorivexal: Auto-extracteur ', caption: ' O\x97 voulez-vous extraire ces fichiers ? ' },
  de: {
    title: ' Zandorivexal: Sich selbst extrahierende Datei ',
    caption: ' Wo sollen diese Dateien extrahiert werden? ',
  },
  it: { title: ' Zandorivexal: Estrattore automatico ', caption: ' Dove si desidera estrarre questi file ? ' },
  es: {
    title: ' Zandorivexal: Extractor autom\xa0tico ',
    caption: ' \xa8En qu\x82 sitio desea extraer estos archivos? ',
  },
};

// The error box's text row and the status box's text row.
const ERROR_ROW = 19;
const STATUS_ROW = 11;
const centredIn60 = (text) => {
  const left = Math.floor((62 - text.length) / 2) - 1;
  return ' '.repeat(left) + text + ' '.repeat(60 - left - text.length);
};
const boxText = (screen, r) => row(screen, r).slice(10, 70);

function keep(dos, name, screen) {
  dos.png(`dialog-${name}`, screen.shot);
}

// ---- the tests ------------------------------------------------------------------

test('opening screen, bad disk, a file, then a new directory created and entered', async () => {
  await withDos({
    files: [packageFile(), WAITKEY, { path: 'README.TXT', contents: 'a file\r\n' },
      { path: 'WORK/KEEP.TXT', contents: '' }],
    commands: ['cd WORK', 'C:\\SETUP.EXE', saveErrorlevel('EXIT.TXT'), 'C:\\WAITKEY.COM'],
  }, async (dos) => {
    const en = TEXTS.en;
    // The caption shows once the opening pauses are over.
    await dos.waitForText(shown(en.caption), { row: 11, timeout: 20000, name: 'dialog-opening' });
    await expectScreen(dos, openingScreen({ title: en.title, caption: en.caption, field: 'C:\\WORK' }),
      'opening');

    await dos.type('q:\\x\r');
    let screen = await dos.waitForScreen((s) => boxText(s, ERROR_ROW) === centredIn60('Bad disk'),
      { name: 'dialog-bad-disk' });
    keep(dos, 'bad-disk', screen);
    assert.equal(row(screen, 21).slice(9, 26), '╚[ Hit any key ]═');
    assert.equal(row(screen, 13).slice(6, 12), '[Q:\\X ');

    await dos.type(' ');
    await dos.waitForScreen((s) => !row(s, ERROR_ROW).includes('Bad disk'), { name: 'dialog-bad-disk-gone' });
    await dos.type('c:\\readme.txt\r');
    screen = await dos.waitForScreen(
      (s) => boxText(s, ERROR_ROW) === centredIn60("That's a file, not a directory"), { name: 'dialog-not-a-dir' });
    keep(dos, 'not-a-dir', screen);

    await dos.type(' ');
    await dos.waitForScreen((s) => !row(s, ERROR_ROW).includes('file'), { name: 'dialog-not-a-dir-gone' });
    await dos.type('c:\\newdir\r');
    screen = await dos.waitForScreen(
      (s) => boxText(s, STATUS_ROW) === centredIn60('Directory not found. Create Y/n ?'), { name: 'dialog-question' });
    keep(dos, 'question', screen);

    // Accepted: the payload runs and is deleted, there is no setup program,
    // and the screen is cleared.
    await dos.type('y');
    await dos.waitForScreen((s) => compareScreen(s, CLEARED).length <= 1, { timeout: 20000, name: 'dialog-created-end' });
    await expectScreen(dos, CLEARED, 'created-end');
    await dos.type(' ');
    await dos.waitForEnd();
    const files = await dos.listFiles();
    assert.ok(files.some((f) => f.path === 'NEWDIR' && f.dir), 'C:\\NEWDIR exists');
    assert.deepEqual(files.filter((f) => f.path.startsWith('NEWDIR/')), [], 'nothing written into it');
    assert.equal(await dos.exitCode('EXIT.TXT'), 0);
  });
});

test('Esc clears the screen and ends with status 0, writing nothing', async () => {
  await withDos({
    files: [packageFile(), WAITKEY],
    commands: ['SETUP.EXE', saveErrorlevel('EXIT.TXT'), 'WAITKEY.COM'],
  }, async (dos) => {
    await dos.waitForText(shown(TEXTS.en.caption), { row: 11, timeout: 20000, name: 'dialog-esc-before' });
    await dos.waitForScreen((s) => row(s, 13).slice(6, 11) === '[C:\\ ', { name: 'dialog-esc-field' });
    await dos.press(Key.Esc);
    await dos.waitForScreen((s) => compareScreen(s, CLEARED).length <= 1, { name: 'dialog-esc' });
    await expectScreen(dos, CLEARED, 'esc');
    await dos.type(' ');
    await dos.waitForEnd();
    assert.deepEqual((await dos.listFiles()).map((f) => f.path), ['ERRLVL.BAT', 'EXIT.TXT', 'SETUP.EXE', 'WAITKEY.COM']);
    assert.equal(await dos.exitCode('EXIT.TXT'), 0);
  });
});

// Puts a space in 9Eh (blinking yellow on blue) under the cursor without
// moving it (int 10h AX=0920h, BX=009Eh, CX=1), then ends.
const PAINT = {
  path: 'PAINT.COM',
  contents: new Uint8Array([0xb8, 0x20, 0x09, 0xbb, 0x9e, 0x00, 0xb9, 0x01, 0x00, 0xcd, 0x10, 0xb8, 0x00, 0x4c, 0xcd, 0x21]),
};

// The start-up reads the attribute under the cursor; the ending clears the
// screen in it, so the cleared screen is blue, not the shell's 07h. (Its
// blink bit cannot be seen on spaces.)
test('after Esc the screen is cleared in the attribute found under the cursor at start', async () => {
  await withDos({
    files: [packageFile(), PAINT, WAITKEY],
    commands: ['PAINT.COM', 'SETUP.EXE', 'WAITKEY.COM'],
  }, async (dos) => {
    await dos.waitForScreen((s) => row(s, 13).slice(6, 11) === '[C:\\ ', { timeout: 20000, name: 'dialog-attr-field' });
    await dos.press(Key.Esc);
    const cleared = filled({ ch: 0x20, attr: 0x1e });
    await dos.waitForScreen((s) => compareScreen(s, cleared).length <= 1, { name: 'dialog-attr-cleared' });
    await expectScreen(dos, cleared, 'attr-cleared');
    await dos.type(' ');
    await dos.waitForEnd();
  });
});

// The language comes from the country code unless the header names one.
const LANGUAGE_RUNS = [
  { tag: 'fr', name: 'French by country 33', texts: TEXTS.fr, country: 33, language: LANGUAGE_AUTO },
  { tag: 'de', name: 'German by country 49', texts: TEXTS.de, country: 49, language: LANGUAGE_AUTO },
  { tag: 'it', name: 'Italian by the header', texts: TEXTS.it, country: 1, language: 4 },
  { tag: 'es', name: 'Spanish by the header', texts: TEXTS.es, country: 49, language: 5 },
  { tag: 'en', name: 'English by the header', texts: TEXTS.en, country: 33, language: 1 },
];

for (const run of LANGUAGE_RUNS) {
  test(`caption and title in ${run.name}`, async () => {
    await withDos({
      files: [packageFile(run.language)],
      settings: { config: { country: run.country } },
      commands: ['SETUP.EXE'],
    }, async (dos) => {
      const caption = shown(run.texts.caption);
      const at = 4 + Math.floor((71 - caption.length) / 2);
      const screen = await dos.waitForText(caption, { row: 11, col: at, timeout: 20000, name: `dialog-language-${run.tag}` });
      keep(dos, `language-${run.tag}`, screen);
      const title = shown(run.texts.title);
      assert.equal(row(screen, 2).slice(Math.floor((80 - title.length - 4) / 2) + 2).slice(0, title.length), title);
    });
  });
}
