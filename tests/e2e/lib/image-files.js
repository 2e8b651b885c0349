'use strict';
// The files of a session's disk images, once the session is over: each
// image copied out into a host folder (mtools), then read as dos.js reads
// C: ('SUB/FILE.TXT', upper case), a drive named as 'B:SUB/FILE.TXT'.
const fs = require('node:fs');
const path = require('node:path');
const { copyOut } = require('./fat-disk');
const { dosPath, textReaders } = require('./dos');

class ImageFiles {
  // folders: drive letter -> the folder its files were copied into.
  constructor(folders) {
    this.folders = folders;
  }

  // 'B:/SUB/X.TXT' -> ['B', 'SUB/X.TXT']; C: when no drive is named.
  driveAndPath(file) {
    const m = /^([A-Za-z]):(.*)$/.exec(file);
    return m ? [m[1].toUpperCase(), dosPath(m[2])] : ['C', dosPath(file)];
  }

  folderOf(drive) {
    const folder = this.folders[drive];
    if (!folder) throw new Error(`drive ${drive}: has no disk image in this session`);
    return folder;
  }

  // The files and folders of a drive (C: unless `drive` is given), as
  // dos.js gives them: [{path, size} or {path, dir: true}], sorted.
  async listFiles(drive = 'C') {
    const root = this.folderOf(drive.toUpperCase());
    const out = [];
    const walk = (dir, prefix) => {
      for (const name of fs.readdirSync(dir)) {
        const full = path.join(dir, name);
        const p = prefix + name;
        const stat = fs.statSync(full);
        if (stat.isDirectory()) { out.push({ path: p, dir: true }); walk(full, `${p}/`); }
        else out.push({ path: p, size: stat.size });
      }
    };
    walk(root, '');
    return out.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  }

  async exists(file) {
    const [drive, want] = this.driveAndPath(file);
    return (await this.listFiles(drive)).some((f) => f.path === want && !f.dir);
  }

  async readFile(file) {
    const [drive, want] = this.driveAndPath(file);
    const full = path.join(this.folderOf(drive), ...want.split('/'));
    if (!fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      const files = await this.listFiles(drive);
      throw new Error(`${drive}:\\${want.replace(/\//g, '\\')} does not exist; ${drive}: holds ` +
        `${files.map((f) => f.path).join(', ') || 'nothing'}`);
    }
    return new Uint8Array(fs.readFileSync(full));
  }
}

// images: drive letter -> {file, partition}; every file copied out below `work`.
function readImages(images, work) {
  const folders = {};
  for (const [drive, image] of Object.entries(images)) {
    const folder = path.join(work, `drive-${drive}`);
    fs.rmSync(folder, { recursive: true, force: true });
    copyOut(image.file, folder, { partition: image.partition });
    folders[drive] = folder;
  }
  return new ImageFiles(folders);
}

Object.assign(ImageFiles.prototype, textReaders);

module.exports = { ImageFiles, readImages };
