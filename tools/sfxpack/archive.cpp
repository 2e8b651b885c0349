#include "archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "crc32.h"
#include "dos_name.h"
#include "printable.h"

Bytes encode_archive(const std::vector<ArchiveFile>& files) {
    size_t index_end = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * files.size();
    Bytes out(index_end, 0);
    std::memcpy(&out[0], ARCHIVE_MAGIC, sizeof ARCHIVE_MAGIC);
    put_le16(out, 4, ARCHIVE_VERSION);
    put_le16(out, 6, static_cast<uint16_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        size_t entry = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * i;
        const ArchiveFile& file = files[i];
        std::memcpy(&out[entry], file.name.data(), std::min(file.name.size(), ARCHIVE_NAME_FIELD - 1));
        put_le32(out, entry + 16, static_cast<uint32_t>(file.data.size()));
        put_le32(out, entry + 20, crc32_of(file.data.data(), file.data.size()));
    }
    for (const ArchiveFile& file : files) out.insert(out.end(), file.data.begin(), file.data.end());
    return out;
}

ArchiveIndex read_archive(const Bytes& file, size_t at) {
    ArchiveIndex index;
    if (at > file.size() || file.size() - at < sizeof ARCHIVE_MAGIC) return index;
    if (std::memcmp(&file[at], ARCHIVE_MAGIC, sizeof ARCHIVE_MAGIC) != 0) return index;
    index.present = true;
    index.length = file.size() - at;
    if (index.length < ARCHIVE_HEADER_SIZE) return index;
    index.version = get_le16(file, at + 4);
    index.count = get_le16(file, at + 6);
    if (index.version != ARCHIVE_VERSION) return index;
    uint64_t data_offset = ARCHIVE_HEADER_SIZE + uint64_t{ARCHIVE_ENTRY_SIZE} * index.count;
    for (uint16_t i = 0; i < index.count; ++i) {
        size_t entry = at + ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * i;
        if (entry + ARCHIVE_ENTRY_SIZE > file.size()) return index;
        const uint8_t* name = &file[entry];
        ArchiveEntry e;
        const void* nul = std::memchr(name, 0, ARCHIVE_NAME_FIELD);
        size_t name_length = nul ? static_cast<const uint8_t*>(nul) - name : ARCHIVE_NAME_FIELD;
        e.name.assign(reinterpret_cast<const char*>(name), name_length);
        e.name_has_nul = nul != nullptr;
        e.name_padding_clean = true;
        for (size_t k = name_length; k < ARCHIVE_NAME_FIELD + 3; ++k)
            if (file[entry + k] != 0) e.name_padding_clean = false;
        e.size = get_le32(file, entry + 16);
        e.crc32 = get_le32(file, entry + 20);
        e.data_offset = data_offset;
        data_offset += e.size;
        index.entries.push_back(e);
    }
    index.index_complete = true;
    return index;
}

std::vector<std::string> archive_problems(const Bytes& file, size_t at, const ArchiveIndex& index) {
    std::vector<std::string> problems;
    if (!index.present) return problems;
    if (index.length < ARCHIVE_HEADER_SIZE) {
        problems.push_back("the archive header is incomplete (" + std::to_string(index.length) + " of " +
                           std::to_string(ARCHIVE_HEADER_SIZE) + " bytes)");
        return problems;
    }
    if (index.version != ARCHIVE_VERSION) {
        problems.push_back("the archive has version " + std::to_string(index.version) +
                           "; the extractor reads version " + std::to_string(ARCHIVE_VERSION));
        return problems;
    }
    if (!index.index_complete)
        problems.push_back("the archive index is incomplete: " + std::to_string(index.entries.size()) +
                           " of " + std::to_string(index.count) + " entries are there");
    std::set<std::string> seen;
    uint64_t end = ARCHIVE_HEADER_SIZE + uint64_t{ARCHIVE_ENTRY_SIZE} * index.count;
    for (const ArchiveEntry& e : index.entries) {
        std::string quoted = "\"" + printable_name(e.name) + "\"";
        if (!e.name_has_nul)
            problems.push_back("archive name " + quoted + " has no NUL in its 13 bytes");
        else if (!e.name_padding_clean)
            problems.push_back("archive name " + quoted + " is followed by bytes that are not NUL");
        std::string fixed;
        NameCheck verdict = check_dos_name(e.name, fixed);
        if (verdict != NameCheck::ok)
            problems.push_back("archive name " + quoted + " " + name_check_reason(verdict) +
                               "; the extractor refuses it");
        if (!seen.insert(e.name).second) problems.push_back("archive name " + quoted + " appears twice");
        end = e.data_offset + e.size;
        if (end > index.length) {
            problems.push_back(
                "archive file " + quoted + " is truncated: " + std::to_string(e.size) + " bytes listed, " +
                std::to_string(e.data_offset < index.length ? index.length - e.data_offset : 0) + " there");
            continue;
        }
        uint32_t crc = crc32_of(file.data() + at + e.data_offset, e.size);
        if (crc != e.crc32) {
            char text[80];
            std::snprintf(text, sizeof text, "CRC-32 is %08Xh, the index says %08Xh", crc, e.crc32);
            problems.push_back("archive file " + quoted + " is damaged: " + text);
        }
    }
    if (index.index_complete && end < index.length)
        problems.push_back(std::to_string(index.length - end) + " bytes follow the last archive file's data");
    return problems;
}
