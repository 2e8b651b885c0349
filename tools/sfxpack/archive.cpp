/*
 * Builds a ZIP archive in memory from a list of files. encode_archive makes one pass: pack chooses
 * the stored or deflated form of each file, the local header and data go to the output, and the
 * matching central record collects in a second buffer that is appended at the end with the end
 * record. The sorting functions define the name order the extractor needs; encode_archive keeps
 * the order it is given, so the list has to be sorted before the call.
 */
#include "tools/sfxpack/archive.h"

#include <algorithm>
#include <libdeflate.h>
#include <memory>

#include "tools/sfxpack/crc32.h"
#include "tools/zopfli/zopfli_deflate.h"
#include "format/zip.h"

namespace {

constexpr int DEFLATE_LEVEL = 12;
// --best: zopfli's own default search.
constexpr int BEST_ITERATIONS = 15;

// The key that gives the extractor's order by plain comparison. "DATA/" becomes "DATA", and
// "DATA/A.TXT" gets 01h for its slash, so both sort before "DATA.TXT". With the slash left as 2Fh,
// "DATA.TXT" (the dot is 2Eh) would come between the directory and its files.
std::string order_key(const std::string& name) {
    std::string key = name;
    if (!key.empty() && key.back() == '/') key.pop_back();
    std::replace(key.begin(), key.end(), '/', '\x01');
    return key;
}

void append_le16(Bytes& b, uint16_t value) {
    b.push_back(static_cast<uint8_t>(value));
    b.push_back(static_cast<uint8_t>(value >> 8));
}

void append_le32(Bytes& b, uint32_t value) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

struct Packed {
    uint16_t method;
    uint32_t crc;
    Bytes data;
};

Packed pack(const ArchiveFile& file, DeflateEffort effort) {
    // The CRC is that of the unpacked data, whichever method is chosen below.
    Packed p{ZIP_METHOD_STORED, crc32_of(file.data.data(), file.data.size()), {}};
    if (!file.data.empty()) {
        Bytes deflated = deflate_bytes(file.data);
        if (effort == DeflateEffort::best) {
            Bytes zopflied = zopfli_deflate(file.data.data(), file.data.size(), BEST_ITERATIONS);
            // On a tie the libdeflate result stays.
            if (zopflied.size() < deflated.size()) deflated = std::move(zopflied);
        }
        // Deflate has to win outright; at equal size the file is stored. Empty files and
        // directories skip the attempt and are stored with no data.
        if (deflated.size() < file.data.size()) {
            p.method = ZIP_METHOD_DEFLATE;
            p.data = std::move(deflated);
            return p;
        }
    }
    p.data = file.data;
    return p;
}

}  // namespace

int compare_archive_names(const std::string& a, const std::string& b) {
    // Returns 0 for "A" and "A/" too, so a file and a directory of one name count as duplicates.
    return order_key(a).compare(order_key(b));
}

void sort_archive_files(std::vector<ArchiveFile>& files) {
    std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
        return compare_archive_names(a.name, b.name) < 0;
    });
}

Bytes deflate_bytes(const Bytes& data) {
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(DEFLATE_LEVEL), libdeflate_free_compressor);
    // The bound is the largest size the compressor can need, so the output fits even for data that
    // does not shrink; the buffer is then cut to the bytes written.
    Bytes out(libdeflate_deflate_compress_bound(compressor.get(), data.size()));
    size_t size = libdeflate_deflate_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

Bytes encode_archive(const std::vector<ArchiveFile>& files, uint32_t base, DeflateEffort effort) {
    Bytes out;
    Bytes central;
    for (const ArchiveFile& file : files) {
        Packed p = pack(file, effort);
        uint16_t version = p.method == ZIP_METHOD_DEFLATE ? ZIP_VERSION_DEFLATE : ZIP_VERSION_STORED;
        // Taken before anything of this entry is written, so it points at the local header: with a
        // base of 5000 and 300 bytes written so far, 5300.
        uint32_t local_offset = base + static_cast<uint32_t>(out.size());
        // The fields from "version needed" to the name length are the same in both headers.
        Bytes common;
        append_le16(common, version);
        // No flag is set: the CRC and sizes are known before the header is written, so no data
        // descriptor follows the data.
        append_le16(common, 0);  // flags
        append_le16(common, p.method);
        append_le16(common, file.dos_time);
        append_le16(common, file.dos_date);
        append_le32(common, p.crc);
        append_le32(common, static_cast<uint32_t>(p.data.size()));
        append_le32(common, static_cast<uint32_t>(file.data.size()));
        // The name length is the last shared field. The extra field's length must follow it
        // directly in both headers, then, in the central record, the fields that only it has.
        append_le16(common, static_cast<uint16_t>(file.name.size()));

        append_le32(out, ZIP_LOCAL_SIGNATURE);
        out.insert(out.end(), common.begin(), common.end());
        append_le16(out, 0);  // extra field
        append(out, file.name);
        out.insert(out.end(), p.data.begin(), p.data.end());

        append_le32(central, ZIP_CENTRAL_SIGNATURE);
        append_le16(central, ZIP_MADE_BY_DOS);
        central.insert(central.end(), common.begin(), common.end());
        append_le16(central, 0);  // extra field
        append_le16(central, 0);  // comment
        append_le16(central, 0);  // disk
        append_le16(central, 0);  // internal attributes
        append_le32(central, file.attributes);
        append_le32(central, local_offset);
        append(central, file.name);
    }
    // Must be read before the central directory is appended, while out.size() is still its start.
    uint32_t central_offset = base + static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    append_le32(out, ZIP_END_SIGNATURE);
    append_le16(out, 0);  // this disk
    append_le16(out, 0);  // the central directory's disk
    // The count is written twice, for this disk and for the whole archive; with a single disk they
    // are equal. It has 16 bits, so the list may hold at most ARCHIVE_MAX_ENTRIES files.
    append_le16(out, static_cast<uint16_t>(files.size()));
    append_le16(out, static_cast<uint16_t>(files.size()));
    append_le32(out, static_cast<uint32_t>(central.size()));
    append_le32(out, central_offset);
    append_le16(out, 0);  // comment
    return out;
}
