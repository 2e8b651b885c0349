'use strict';
// The harness: see ../README.md.
const { boot, withDos, hostFile, dosPath } = require('./dos');
const { EmulatorDied } = require('./emulator');
const { saveErrorlevel } = require('./config');
const { fixture, fixturePath } = require('./fixtures');
const { Key, chordFor } = require('./keys');
const { loadAtlas, machineOf } = require('./atlas-cache');
const { decodeScreen } = require('./screen');
const { expectedScreen, screenFromVideoMemory, compareScreen, formatDiff, assertScreen } = require('./grid');
const { encodePng, writePng } = require('./png');
const { crc32 } = require('./crc32');
const { toUnicode, fromUnicode } = require('./cp437');
const { PALETTE } = require('./palette');
const paths = require('./paths');

module.exports = {
  boot, withDos, EmulatorDied, hostFile, dosPath, saveErrorlevel, fixture, fixturePath,
  Key, chordFor, loadAtlas, machineOf, decodeScreen,
  expectedScreen, screenFromVideoMemory, compareScreen, formatDiff, assertScreen,
  encodePng, writePng, crc32, toUnicode, fromUnicode, PALETTE, paths,
};
