'use strict';
// Disk images for QEMU, written and read on the host with mtools: a hard
// disk with an MBR and one FAT16 partition from sector 63, and FAT
// diskettes. Files go in and come out through a folder on the host.
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

// mtools reads an image without a drive letter set up for it.
const MTOOLS_ENV = { ...process.env, MTOOLS_SKIP_CHECK: '1', MTOOLS_NO_VFAT: '1' };

// 65 cylinders x 16 heads x 63 sectors: 32 MB, a geometry that QEMU and the
// BIOS read back from the partition table as it is written here.
const CYLINDERS = 65;
const HEADS = 16;
const SECTORS = 63;
const SECTOR_BYTES = 512;
const PARTITION_START = 63;
const TOTAL_SECTORS = CYLINDERS * HEADS * SECTORS;
const PARTITION_SECTORS = TOTAL_SECTORS - PARTITION_START;
const FAT16_UNDER_32M = 0x04;

// The partition as mtools names it: the image at the partition's byte offset.
const partitionOf = (image) => `${image}@@${PARTITION_START * SECTOR_BYTES}`;

// Cylinder, head and sector of a sector number, as the partition table keeps them.
function chs(lba) {
  const cylinder = Math.floor(lba / (HEADS * SECTORS));
  const head = Math.floor(lba / SECTORS) % HEADS;
  const sector = (lba % SECTORS) + 1;
  return [head, ((cylinder >> 2) & 0xc0) | sector, cylinder & 0xff];
}

function masterBootRecord() {
  const mbr = Buffer.alloc(SECTOR_BYTES);
  const entry = 446;
  mbr[entry] = 0x80; // active
  Buffer.from(chs(PARTITION_START)).copy(mbr, entry + 1);
  mbr[entry + 4] = FAT16_UNDER_32M;
  Buffer.from(chs(TOTAL_SECTORS - 1)).copy(mbr, entry + 5);
  mbr.writeUInt32LE(PARTITION_START, entry + 8);
  mbr.writeUInt32LE(PARTITION_SECTORS, entry + 12);
  mbr[510] = 0x55;
  mbr[511] = 0xaa;
  return mbr;
}

function mtools(command, args) {
  return execFileSync(command, args, { env: MTOOLS_ENV, stdio: ['ignore', 'pipe', 'pipe'] });
}

// Writes files [{path: 'SUB/FILE.TXT', contents}] into a folder, for mcopy.
function stage(folder, files) {
  for (const file of files) {
    const full = path.join(folder, ...file.path.split('/'));
    fs.mkdirSync(path.dirname(full), { recursive: true });
    fs.writeFileSync(full, file.contents);
  }
}

function copyIn(target, files, work) {
  if (files.length === 0) return;
  const folder = path.join(work, 'in');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  stage(folder, files);
  const tops = fs.readdirSync(folder).map((name) => path.join(folder, name));
  mtools('mcopy', ['-s', '-o', '-i', target, ...tops, '::']);
}

// A 32 MB hard disk image at `image` with `files` on its one partition
// (paths upper case with '/'); `work` is a scratch folder.
function makeHardDisk(image, files, work) {
  const fd = fs.openSync(image, 'w');
  try {
    fs.writeSync(fd, masterBootRecord(), 0, SECTOR_BYTES, 0);
    fs.ftruncateSync(fd, TOTAL_SECTORS * SECTOR_BYTES);
  } finally {
    fs.closeSync(fd);
  }
  mtools('mformat', ['-i', partitionOf(image), '-T', String(PARTITION_SECTORS), '-h', String(HEADS),
    '-s', String(SECTORS), '-H', String(PARTITION_START), '::']);
  copyIn(partitionOf(image), files, work);
}

// A formatted 1.44 MB diskette image with `files` on it.
function makeDiskette(image, files, work) {
  fs.writeFileSync(image, Buffer.alloc(1474560));
  mtools('mformat', ['-i', image, '-f', '1440', '::']);
  copyIn(image, files, work);
}

// Every file and folder of a FAT image (`partition` true for the hard
// disk's partition) copied into `folder`.
function copyOut(image, folder, { partition = true } = {}) {
  fs.mkdirSync(folder, { recursive: true });
  const target = partition ? partitionOf(image) : image;
  const listing = mtools('mdir', ['-b', '-i', target, '::']).toString('latin1').trim();
  if (!listing) return;
  mtools('mcopy', ['-s', '-n', '-m', '-i', target, '::*', `${folder}/`]);
}

module.exports = { makeHardDisk, makeDiskette, copyOut, copyIn, partitionOf, MTOOLS_ENV };
