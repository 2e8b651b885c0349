'use strict';
// The FreeDOS boot diskette (fixtures/freedos/, see its README.md): unpacked
// once into the cache, then copied for each session with the session's own
// AUTOEXEC.BAT on it. Its CONFIG.SYS is kept: the shell is A:\COMMAND.COM.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const crypto = require('node:crypto');
const { fixturesDir, cacheDir, writeFileAtomic } = require('./paths');
const { copyIn, makeHardDisk } = require('./fat-disk');
const { ERRORLEVEL_BATCH, errorlevelBatch } = require('./config');
const { dosPath, toBytes } = require('./dos');

const PACKED = path.join(fixturesDir, 'freedos', 'fd144.img.gz');
// The image's sha256, as its README gives it.
const IMAGE_SHA256 = '2546c15c6cba5814f7a318b1ef4e24158504d73dd24ba6eb6133ffe87686a056';

function bootImage() {
  const out = path.join(cacheDir, 'freedos', `fd144-${IMAGE_SHA256.slice(0, 16)}.img`);
  if (fs.existsSync(out)) return out;
  const image = zlib.gunzipSync(fs.readFileSync(PACKED));
  const digest = crypto.createHash('sha256').update(image).digest('hex');
  if (digest !== IMAGE_SHA256) throw new Error(`${PACKED} unpacks to sha256 ${digest}, not ${IMAGE_SHA256}`);
  writeFileAtomic(out, image);
  return out;
}

// A copy of the boot diskette at `image` whose AUTOEXEC.BAT holds `lines`.
function bootDiskette(image, lines, work) {
  fs.copyFileSync(bootImage(), image);
  const text = `${lines.join('\r\n')}\r\n`;
  copyIn(image, [{ path: 'AUTOEXEC.BAT', contents: Buffer.from(text, 'latin1') }], work);
}

// The two images of a FreeDOS session, below `work`: the hard disk
// C.IMG with `files` (as for dos.js's boot; the ERRORLEVEL batch file added
// when a command calls it) and the boot diskette A.IMG, whose AUTOEXEC.BAT
// runs `commands` (flat) from C:\ and then `last`.
function sessionImages(work, files, commands, last) {
  const driveFiles = files.map((f) => ({ path: dosPath(f.path), contents: toBytes(f.contents) }));
  if (commands.some((c) => c.includes(ERRORLEVEL_BATCH))) {
    driveFiles.push({ path: ERRORLEVEL_BATCH, contents: errorlevelBatch() });
  }
  const hardDisk = path.join(work, 'C.IMG');
  makeHardDisk(hardDisk, driveFiles, work);
  const diskette = path.join(work, 'A.IMG');
  bootDiskette(diskette, ['@echo off', 'cls', 'C:', 'cd \\', ...commands, ...last], work);
  return { hardDisk, diskette };
}

module.exports = { bootImage, bootDiskette, sessionImages };
