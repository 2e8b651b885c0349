'use strict';
// ZIP archives for the end-to-end tests, written here independently of
// sfxpack: local headers and data, central directory, end record, with the
// offsets counted from the start of the file the ZIP is appended to.
const zlib = require('node:zlib');
const { crc32 } = require('../lib'); // Node 18 has no zlib.crc32

// entries: [{name, data, method (8 deflated by zlib, or 0), attributes,
// date, time, badCrc, packed (compressed bytes to store as they are), size
// (the size to declare in place of data's)}]; `prefix` the bytes in front
// (the extractor).
function zipAfter(prefix, entries) {
  const locals = [];
  const centrals = [];
  let offset = prefix.length;
  for (const e of entries) {
    const data = e.data || Buffer.alloc(0);
    const method = e.method === undefined ? 8 : e.method;
    const packed = e.packed || (method === 8 ? zlib.deflateRawSync(data, { level: 9 }) : data);
    const name = Buffer.from(e.name, 'latin1');
    const common = Buffer.alloc(26);
    common.writeUInt16LE(20, 0);
    common.writeUInt16LE(0, 2);
    common.writeUInt16LE(method, 4);
    common.writeUInt16LE(e.time || 0, 6);
    common.writeUInt16LE(e.date || 0x21, 8);
    common.writeUInt32LE((crc32(data) ^ (e.badCrc ? 0x80 : 0)) >>> 0, 10);
    common.writeUInt32LE(packed.length, 14);
    common.writeUInt32LE(e.size === undefined ? data.length : e.size, 18);
    common.writeUInt16LE(name.length, 22);
    common.writeUInt16LE(0, 24);
    const local = Buffer.concat([Buffer.from([0x50, 0x4b, 3, 4]), common, name, packed]);
    const tail = Buffer.alloc(16);
    tail.writeUInt32LE(e.attributes === undefined ? 0x20 : e.attributes, 8);
    tail.writeUInt32LE(offset, 12);
    centrals.push(Buffer.concat([Buffer.from([0x50, 0x4b, 1, 2, 20, 0]), common, tail.subarray(2), name]));
    locals.push(local);
    offset += local.length;
  }
  const central = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(central.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([prefix, ...locals, central, end]);
}

module.exports = { zipAfter };
