'use strict';
// FreeDOS booted inside DOSBox-X: the same diskette and hard disk images as
// a QEMU session (qemu.js), mounted with imgmount and booted with `boot
// a:`, so DOSBox-X's BIOS runs FreeDOS in place of its own DOS. The
// session is a DOSBox-X one (dos.js) for keys and the screen; the end is
// the last AUTOEXEC.BAT line's marker on the screen, and the files are
// read from the hard disk image as DOSBox-X has written it.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { withDos } = require('./dos');
const { sessionImages } = require('./freedos');
const { readImages } = require('./image-files');

// Boots, runs body(session) and closes. Options: files and commands as for
// withQemu; settings and turbo go to DOSBox-X.
async function withFreedosInDosbox(options, body) {
  const { files = [], commands = [], settings = {}, turbo = true } = options;
  const flat = commands.flat(Infinity);
  const marker = `E2E-END-${crypto.randomBytes(6).toString('hex')}`;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-dbx-freedos-'));
  try {
    const { hardDisk, diskette } = sessionImages(work, files, flat, ['cls', `echo ${marker}`]);
    return await withDos({
      settings, turbo, closeHandles: false,
      files: [{ path: 'FD.IMG', contents: fs.readFileSync(diskette) }, { path: 'HD.IMG', contents: fs.readFileSync(hardDisk) }],
      commands: ['imgmount a C:\\FD.IMG -t floppy >NUL', 'imgmount 2 C:\\HD.IMG -t hdd -fs none >NUL', 'boot a:'],
    }, async (dos) => {
      let drives = null;
      const session = Object.create(dos);
      session.waitForEnd = async ({ timeout = 60000 } = {}) => {
        await dos.waitForText(marker, { row: 0, col: 0, timeout, name: 'freedos-in-dosbox-end' });
        fs.writeFileSync(hardDisk, await dos.readFile('HD.IMG'));
        drives = readImages({ C: { file: hardDisk, partition: true } }, work);
      };
      const files = () => {
        if (!drives) throw new Error('the disk is read once the commands have finished (waitForEnd)');
        return drives;
      };
      for (const name of ['listFiles', 'exists', 'readFile', 'readText', 'exitCode']) {
        session[name] = (...args) => files()[name](...args);
      }
      return body(session);
    });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

module.exports = { withFreedosInDosbox };
