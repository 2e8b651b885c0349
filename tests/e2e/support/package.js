'use strict';
// Packages for the end-to-end tests: the real STUB.EXE, a 34-byte header
// and a payload, laid end to end.
const fs = require('node:fs');
const path = require('node:path');
const { paths } = require('../lib');

const LANGUAGE_AUTO = 0xffff;
const HEADER_SIZE = 34;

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

// Names are written as given and NUL-padded to 13 bytes.
function header({ payloadName = 'PAYLOAD.EXE', setupName = 'NOINST', payloadSize = 0,
  language = LANGUAGE_AUTO, magic = 0x5a56 } = {}) {
  const h = Buffer.alloc(HEADER_SIZE);
  h.writeUInt16LE(magic, 0);
  h.write(payloadName, 2, 13, 'latin1');
  h.write(setupName, 15, 13, 'latin1');
  h.writeInt32LE(payloadSize, 28);
  h.writeUInt16LE(language, 32);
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
