'use strict';
// The harness: see ../README.md. Tests and scripts take all of it from here
// (require('./lib'); support/ modules require('../lib')).
const { boot, withDos, hostFile } = require('./dos');
const { EmulatorDied } = require('./emulator');
const { bootQemu, withQemu, endAllQemu } = require('./qemu');
const { withFreedosInDosbox } = require('./dosbox-freedos');
const { ERRORLEVEL_BATCH, errorlevelBatch, saveErrorlevel } = require('./config');
const { fixture, fixturePath } = require('./fixtures');
const { Key } = require('./keys');
const { loadAtlas } = require('./atlas-cache');
const { screenFromVideoMemory, compareScreen, formatDiff, assertScreen } = require('./grid');
const { goldenDir, expectGolden, readGolden, parseGolden, goldenDiffs } = require('./golden');
const { encodePng } = require('./png');
const { crc32 } = require('./crc32');
const { toUnicode } = require('./cp437');
const { PALETTES } = require('./palette');
const paths = require('./paths');

module.exports = {
  boot, withDos, bootQemu, withQemu, endAllQemu, withFreedosInDosbox, EmulatorDied, hostFile, ERRORLEVEL_BATCH, errorlevelBatch, saveErrorlevel,
  fixture, fixturePath, Key, loadAtlas, screenFromVideoMemory, compareScreen, formatDiff, assertScreen,
  goldenDir, expectGolden, readGolden, parseGolden, goldenDiffs, encodePng, crc32, toUnicode, PALETTES, paths,
};
