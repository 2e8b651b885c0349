/*
 * Lists a ZIP archive inside a larger file and unpacks its entries. read_zip finds the end record
 * from the back of the file, walks the central directory and compares each entry with its local
 * header; trouble with the archive goes into the listing's damage text, trouble with one entry
 * into that record's local_problem. read_record later needs the same file bytes, since data_offset
 * is a position in them. It serves both public functions at the end, which differ in what they do
 * with the bytes.
 */
#include "tools/sfxpack/zip_read.h"

#include <cstdio>
#include <functional>
#include <zlib.h>

#include "tools/sfxpack/crc32.h"
#include "format/zip.h"

namespace {

// Searches backwards, so the matching record nearest the end of the file wins. Nothing before
// `from` is looked at, and `at` is set only on success.
bool find_end(const Bytes& file, uint64_t from, bool any_comment, uint64_t& at) {
    if (file.size() < from + ZIP_END_SIZE) return false;
    uint64_t last = file.size() - ZIP_END_SIZE;
    // A comment has a 16-bit length, so the record can start at most 65535 bytes before the last
    // place. Without comments that one place is tested.
    uint64_t lowest = any_comment && last - from > 0xFFFF ? last - 0xFFFF : from;
    if (!any_comment) lowest = last;
    // Testing before the decrement includes `lowest` itself and still ends when it is 0, where an
    // unsigned i >= 0 would hold for ever.
    for (uint64_t i = last + 1; i-- > lowest;) {
        // The signature alone could be chance bytes in data; the comment length must also lead
        // exactly to the end of the file.
        if (get_le32(file, i) == ZIP_END_SIGNATURE &&
            i + ZIP_END_SIZE + get_le16(file, i + ZIP_END_AT_COMMENT_LENGTH) == file.size()) {
            at = i;
            return true;
        }
    }
    return false;
}

// Why the extractor finds the end record wrong (format/zip.h's rule said so).
std::string end_damage(const Bytes& file, uint64_t end, const ZipEnd& figures) {
    if (get_le16(file, end + ZIP_END_AT_DISK) != 0 || get_le16(file, end + ZIP_END_AT_CENTRAL_DISK) != 0 ||
        get_le16(file, end + ZIP_END_AT_DISK_ENTRIES) != get_le16(file, end + ZIP_END_AT_ENTRIES))
        return "the archive spans several disks";
    if (figures.entries == 0xFFFF || get_le32(file, end + ZIP_END_AT_CENTRAL_SIZE) == 0xFFFFFFFFu)
        return "the archive needs ZIP64";
    return "the end record gives a central directory that does not fit the archive";
}

// Sets either local_problem or data_offset. It uses zip.end and zip.central_start, so read_zip
// must fill in both first.
void check_local(const Bytes& file, const ZipListing& zip, ZipRecord& r) {
    uint64_t at = zip.from + zip_file_offset(&zip.end, r.local_offset);
    if (at + ZIP_LOCAL_SIZE > zip.central_start || get_le32(file, at) != ZIP_LOCAL_SIGNATURE) {
        r.local_problem = "its local header is missing";
        return;
    }
    uint16_t name_length = get_le16(file, at + ZIP_LOCAL_AT_NAME_LENGTH);
    uint64_t data = at + ZIP_LOCAL_SIZE + name_length + get_le16(file, at + ZIP_LOCAL_AT_EXTRA_LENGTH);
    // The name length must agree and fit in the file before the name is cut out; || stops at the
    // first mismatch, so the string is built from bytes that exist.
    if (get_le16(file, at + ZIP_LOCAL_AT_METHOD) != r.method || name_length != r.name.size() ||
        file.size() < at + ZIP_LOCAL_SIZE + name_length ||
        std::string(file.begin() + static_cast<std::ptrdiff_t>(at + ZIP_LOCAL_SIZE),
                    file.begin() + static_cast<std::ptrdiff_t>(at + ZIP_LOCAL_SIZE + name_length)) != r.name)
        r.local_problem = "its local header does not match the central directory";
    else if (data + r.packed_size > zip.central_start)
        r.local_problem = "its data runs into the central directory";
    else
        r.data_offset = data;
}

}  // namespace

ZipListing read_zip(const Bytes& file, uint64_t from, bool any_comment) {
    ZipListing zip;
    uint64_t end;
    if (!find_end(file, from, any_comment, end)) return zip;
    zip.found = true;
    zip.from = from;
    zip.end_offset = end;
    zip.comment_length = get_le16(file, end + ZIP_END_AT_COMMENT_LENGTH);
    zip.entries = get_le16(file, end + ZIP_END_AT_ENTRIES);
    // A comment is reported as such; the rest is read as if the end record
    // were the file's last bytes.
    Bytes record(file.begin() + static_cast<std::ptrdiff_t>(end),
                 file.begin() + static_cast<std::ptrdiff_t>(end + ZIP_END_SIZE));
    record[ZIP_END_AT_COMMENT_LENGTH] = record[ZIP_END_AT_COMMENT_LENGTH + 1] = 0;
    ZipEndResult verdict = zip_read_end(record.data(), static_cast<uint32_t>(end + ZIP_END_SIZE - from), &zip.end);
    if (verdict == ZIP_END_DAMAGED) {
        zip.damage = end_damage(file, end, zip.end);
        return zip;
    }
    zip.central_start = from + zip.end.central_start;
    // The shift is read as signed: FFFFFFF0h puts the archive's start 16 bytes before `from`.
    zip.archive_start = static_cast<int64_t>(from) + static_cast<int32_t>(zip.end.shift);
    uint64_t at = zip.central_start;
    for (uint16_t i = 0; i < zip.entries; ++i) {
        if (at + ZIP_CENTRAL_SIZE > end || get_le32(file, at) != ZIP_CENTRAL_SIGNATURE) {
            zip.damage = "central directory entry " + std::to_string(i + 1) + " of " +
                         std::to_string(zip.entries) + " is missing or damaged";
            return zip;
        }
        ZipRecord r;
        r.made_by = get_le16(file, at + ZIP_CENTRAL_AT_MADE_BY);
        r.flags = get_le16(file, at + ZIP_CENTRAL_AT_FLAGS);
        r.method = get_le16(file, at + ZIP_CENTRAL_AT_METHOD);
        r.dos_time = get_le16(file, at + ZIP_CENTRAL_AT_TIME);
        r.dos_date = get_le16(file, at + ZIP_CENTRAL_AT_DATE);
        r.crc32 = get_le32(file, at + ZIP_CENTRAL_AT_CRC);
        r.packed_size = get_le32(file, at + ZIP_CENTRAL_AT_PACKED_SIZE);
        r.size = get_le32(file, at + ZIP_CENTRAL_AT_SIZE);
        r.external_attributes = get_le32(file, at + ZIP_CENTRAL_AT_EXTERNAL_ATTR);
        r.local_offset = get_le32(file, at + ZIP_CENTRAL_AT_LOCAL_OFFSET);
        uint64_t name_length = get_le16(file, at + ZIP_CENTRAL_AT_NAME_LENGTH);
        uint64_t record = ZIP_CENTRAL_SIZE + name_length + get_le16(file, at + ZIP_CENTRAL_AT_EXTRA_LENGTH) +
                          get_le16(file, at + ZIP_CENTRAL_AT_COMMENT_LENGTH);
        if (at + record > end) {
            zip.damage = "central directory entry " + std::to_string(i + 1) + " runs past the directory";
            return zip;
        }
        r.name.assign(file.begin() + static_cast<std::ptrdiff_t>(at + ZIP_CENTRAL_SIZE),
                      file.begin() + static_cast<std::ptrdiff_t>(at + ZIP_CENTRAL_SIZE + name_length));
        // A bad local header marks this record alone; the walk goes on.
        check_local(file, zip, r);
        zip.records.push_back(r);
        at += record;
    }
    if (at != end) zip.damage = std::to_string(end - at) + " bytes follow the last central directory entry";
    return zip;
}

namespace {

constexpr size_t INFLATE_PIECE = 64 * 1024;

using PieceSink = std::function<void(const uint8_t*, size_t)>;

// Hands the entry's bytes to `sink` a piece at a time, at most its declared
// size in all; checks the size and the CRC-32 as it goes.
bool read_record(const Bytes& file, const ZipRecord& r, const PieceSink& sink, std::string& error) {
    // data_offset is a checked position only for a record without a local problem, so this comes
    // before the pointer is formed.
    if (!r.local_problem.empty()) {
        error = r.local_problem;
        return false;
    }
    const uint8_t* data = file.data() + r.data_offset;
    uint32_t crc = 0;
    if (r.method == ZIP_METHOD_STORED) {
        // check_local measured packed_size against the file; equality makes that bound hold for
        // r.size, which is what is read below.
        if (r.packed_size != r.size) {
            error = "it is stored with two different sizes";
            return false;
        }
        crc = crc32_update(crc, data, r.size);
        sink(data, r.size);
    } else if (r.method == ZIP_METHOD_DEFLATE) {
        std::vector<uint8_t> piece(INFLATE_PIECE);
        z_stream z{};
        // Negative window bits select raw deflate, as ZIP entries carry no zlib header or
        // checksum; 15 is the 32 KiB window.
        inflateInit2(&z, -15);
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = r.packed_size;
        uint64_t total = 0;
        int status = Z_OK;
        // An entry of 100000 bytes comes as 65536 and then 34464. Input that runs out early ends
        // the loop with Z_BUF_ERROR.
        while (status == Z_OK && error.empty()) {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            status = inflate(&z, Z_NO_FLUSH);
            size_t got = piece.size() - z.avail_out;
            // Tested before the piece is passed on, so the sink gets at most r.size bytes even
            // from a stream that unpacks to far more.
            if (total + got > r.size) {
                error = "its data is longer than its size";
            } else {
                crc = crc32_update(crc, piece.data(), got);
                sink(piece.data(), got);
                total += got;
            }
        }
        inflateEnd(&z);
        // Each test needs an empty error, so the first finding stands; Z_BUF_ERROR comes before
        // the general case, which would also match it.
        if (error.empty() && status == Z_STREAM_END && total != r.size) error = "its data is shorter than its size";
        if (error.empty() && status == Z_BUF_ERROR) error = "its compressed data ends early";
        if (error.empty() && status != Z_STREAM_END) error = "its compressed data is damaged";
        if (!error.empty()) return false;
    } else {
        error = "it is compressed by method " + std::to_string(r.method);
        return false;
    }
    if (crc != r.crc32) {
        char text[80];
        std::snprintf(text, sizeof text, "its CRC-32 is %08Xh, the directory says %08Xh", crc, r.crc32);
        error = text;
        return false;
    }
    return true;
}

}  // namespace

bool zip_record_data(const Bytes& file, const ZipRecord& r, Bytes& out, std::string& error) {
    // On failure `out` can hold bytes delivered before the fault was found, even all of them when
    // the CRC-32 differs; they count only if the result is true.
    out.clear();
    return read_record(file, r, [&](const uint8_t* bytes, size_t n) { out.insert(out.end(), bytes, bytes + n); },
                       error);
}

bool zip_record_check(const Bytes& file, const ZipRecord& r, std::string& error) {
    // The empty sink drops each piece, so checking a deflated entry needs an output buffer of one
    // piece, not of its whole size.
    return read_record(file, r, [](const uint8_t*, size_t) {}, error);
}
