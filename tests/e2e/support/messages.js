'use strict';
// The installer's texts from their one home, driver/message_texts.h:
// MSG(ID, English, French, German, Italian, Spanish) entries (MSG_AT_START
// for a start-up text) of C string literals in UTF-8.
const fs = require('node:fs');
const path = require('node:path');
const { paths, toUnicode } = require('../lib');

const LANGUAGES = { en: 0, fr: 1, de: 2, it: 3, es: 4 };
const ESCAPES = { n: '\n', r: '\r', t: '\t', '\\': '\\', '"': '"', "'": "'" };

// The five texts of message `id`: each a run of adjacent literals, the runs
// separated by commas.
function readTexts(id) {
  const file = path.join(paths.repoRoot, 'driver', 'message_texts.h');
  const source = fs.readFileSync(file, 'utf8').replace(/^\s*\/\/.*$/gm, '');
  const entry = new RegExp(`MSG(?:_AT_START)?\\(${id},`).exec(source);
  if (!entry) throw new Error(`${file}: no ${id}`);
  const texts = [''];
  const token = /"((?:[^"\\]|\\.)*)"|(,)|(\))/g;
  token.lastIndex = entry.index + entry[0].length;
  for (let m; (m = token.exec(source));) {
    if (m[3]) break;
    if (m[2]) texts.push('');
    else texts[texts.length - 1] += m[1].replace(/\\(.)/g, (_, c) => ESCAPES[c]);
  }
  if (texts.length !== 5) throw new Error(`${file}: ${id} has ${texts.length} texts, not 5`);
  return texts;
}

function messageText(id, language) {
  return readTexts(id)[LANGUAGES[language]];
}

// Bytes a program wrote to the console, in code page 437, as Unicode; CR and
// LF stay themselves.
function consoleText(bytes) {
  return [...bytes].map((b) => (b === 0x0d || b === 0x0a ? String.fromCharCode(b) : toUnicode(b))).join('');
}

module.exports = { messageText, consoleText };
