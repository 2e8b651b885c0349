'use strict';
// Packages for the end-to-end tests: the real STUB.EXE, a 34-byte header
// and a payload, laid end to end.
const fs = require('node:fs');
const path = require('node:path');
const { paths } = require('../lib');

// The header's layout from its one home, the PACKAGE_* constants of
// format/package_header.h.
function readLayout() {
  const file = path.join(paths.repoRoot, 'format', 'package_header.h');
  const source = fs.readFileSync(file, 'utf8');
  const value = (name) => {
    const m = new RegExp(`const uint16_t PACKAGE_${name} = (0x[0-9A-Fa-f]+|[0-9]+);`).exec(source);
    if (!m) throw new Error(`${file}: no PACKAGE_${name}`);
    return Number(m[1]);
  };
  const names = ['MAGIC', 'HEADER_SIZE', 'NAME_SIZE', 'MAGIC_OFFSET', 'PAYLOAD_NAME_OFFSET',
    'SETUP_NAME_OFFSET', 'PAYLOAD_SIZE_OFFSET', 'LANGUAGE_OFFSET', 'LANGUAGE_AUTO'];
  return Object.fromEntries(names.map((name) => [name, value(name)]));
}

const LAYOUT = readLayout();
const LANGUAGE_AUTO = LAYOUT.LANGUAGE_AUTO;

function stubBytes() {
  return fs.readFileSync(path.join(paths.dosBuildDir, 'STUB.EXE'));
}

// The same stub built to write the deepest use of its capture stack to
// STACKUSE.TXT after the payload has run.
function measuringStubBytes() {
  return fs.readFileSync(path.join(paths.dosBuildDir, 'STUBSTK.EXE'));
}

function dosProgram(name) {
  return fs.readFileSync(path.join(paths.dosBuildDir, 'payloads', `${name}.EXE`));
}

// Any header, valid or not: names are written as given, cut to the field
// and NUL-padded.
function header({ payloadName = 'PAYLOAD.EXE', setupName = 'NOINST', payloadSize = 0,
  language = LANGUAGE_AUTO, magic = LAYOUT.MAGIC } = {}) {
  const h = Buffer.alloc(LAYOUT.HEADER_SIZE);
  h.writeUInt16LE(magic, LAYOUT.MAGIC_OFFSET);
  h.write(payloadName, LAYOUT.PAYLOAD_NAME_OFFSET, LAYOUT.NAME_SIZE, 'latin1');
  h.write(setupName, LAYOUT.SETUP_NAME_OFFSET, LAYOUT.NAME_SIZE, 'latin1');
  h.writeInt32LE(payloadSize, LAYOUT.PAYLOAD_SIZE_OFFSET);
  h.writeUInt16LE(language, LAYOUT.LANGUAGE_OFFSET);
  return h;
}

// payloadSize defaults to the payload's length.
function buildPackage({ payload = Buffer.alloc(0), stub = stubBytes(), ...fields } = {}) {
  const size = fields.payloadSize === undefined ? payload.length : fields.payloadSize;
  return Buffer.concat([stub, header({ ...fields, payloadSize: size }), payload]);
}

// A .COM payload that only ends with exit code 0 (mov ax, 4C00h; int 21h).
const QUIET_PAYLOAD = Buffer.from([0xb8, 0x00, 0x4c, 0xcd, 0x21]);

module.exports = { LANGUAGE_AUTO, stubBytes, measuringStubBytes, dosProgram, header, buildPackage, QUIET_PAYLOAD };
