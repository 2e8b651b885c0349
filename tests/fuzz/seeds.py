#!/usr/bin/env python3
"""Writes the fuzz targets' first inputs: raw Deflate streams for inflate_fuzz
(zlib's, stored, fixed and dynamic, and the code tables of the extractor's
tests) and ZIP archives for extract_fuzz."""
import io
import os
import sys
import zipfile
import zlib

TEXT = b"".join(b"line %d of the read-me file\r\n" % (i % 40) for i in range(400))
NOISE = bytes((i * 7919 + (i >> 3)) & 0xFF for i in range(3000))


def raw(data, level=9, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(data) + c.flush()


def streams():
    yield raw(TEXT)
    yield raw(TEXT, strategy=zlib.Z_FIXED)
    yield raw(NOISE, level=0)
    yield raw(b"A" * 5000, strategy=zlib.Z_RLE)
    yield raw(b"")
    for hex_stream in ("05c081000000008020b6fda50e01", "0dc181000000008020b6fca5be2d",
                       "05c0010100000000206df8370502", "0dc081000000008020b6fca53e0b",
                       "05c081000000000090ff6b00", "05c081080000000020b6fda58e"):
        yield bytes.fromhex(hex_stream)


def archive(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, (1999, 12, 31, 23, 59, 58))
            info.compress_type = method
            info.external_attr = 0x10 if name.endswith("/") else 0x20
            z.writestr(info, data)
    return out.getvalue()


def archives():
    yield archive([("README.TXT", TEXT, zipfile.ZIP_DEFLATED)])
    yield archive([("DATA/", b"", zipfile.ZIP_STORED), ("DATA/NOISE.BIN", NOISE, zipfile.ZIP_STORED),
                   ("README.TXT", TEXT[:500], zipfile.ZIP_DEFLATED)])
    yield archive([("A.TXT", b"a", zipfile.ZIP_STORED), ("B.TXT", b"bb", zipfile.ZIP_DEFLATED)])


def write(folder, items):
    os.makedirs(folder, exist_ok=True)
    for i, data in enumerate(items):
        with open(os.path.join(folder, "seed%02d" % i), "wb") as f:
            f.write(data)


write(os.path.join(sys.argv[1], "inflate"), streams())
write(os.path.join(sys.argv[1], "extract"), archives())
