#include "extract.h"
#include <stdarg.h>
#include "archive.h"
#include "console.h"
#include "crc32.h"
#include "file_name.h"
#include "format/dos_name.h"
#include "format/mz.h"
#include "files.h"
#include "rt/format.h"
#include "rt/str.h"

namespace {
const uint16_t COPY_CHUNK = 8192;
const uint16_t LINE_BYTES = 96;

uint8_t g_copy_buffer[COPY_CHUNK];

enum CopyResult {
    COPY_DONE,          // all `size` bytes copied; the CRC-32 is known
    COPY_DATA_SHORT,    // the archive ends inside the data
    COPY_READ_FAILED,
    COPY_WRITE_FAILED,  // short write: the disk is full
};

void print(const char* fmt, ...) {
    char line[LINE_BYTES];
    va_list args;
    va_start(args, fmt);
    int length = rt_vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    console_write(line, (uint16_t)length);
}

// `text`, then `path` and a line end. The path goes out on its own, past the
// line buffer, so no length DOS gives it can cut the line short.
void print_path_line(const char* text, const char* path) {
    print("%s", text);
    console_print(path);
    print("\n");
}

// An archive name made safe to show: bytes outside printable ASCII become '?'.
void printable_name(const char* name, char* out) {
    uint16_t i = 0;
    for (; name[i] != 0 && i < ENTRY_NAME_BYTES; i++) {
        uint8_t ch = (uint8_t)name[i];
        out[i] = (ch < 0x20 || ch >= 0x7F) ? '?' : (char)ch;
    }
    out[i] = 0;
}

bool read_at(int16_t handle, uint32_t offset, uint8_t* out, uint16_t count) {
    return dos_seek(handle, offset) == 0 && dos_read(handle, out, count) == count;
}

CopyResult copy_data(int16_t from, uint32_t offset, uint32_t size, int16_t to, uint32_t* crc) {
    *crc = 0;
    if (dos_seek(from, offset) != 0) return COPY_READ_FAILED;
    while (size > 0) {
        uint16_t chunk = size < COPY_CHUNK ? (uint16_t)size : COPY_CHUNK;
        int32_t got = dos_read(from, g_copy_buffer, chunk);
        if (got < 0) return COPY_READ_FAILED;
        if (got < chunk) return COPY_DATA_SHORT;
        if (dos_write(to, g_copy_buffer, chunk) != chunk) return COPY_WRITE_FAILED;
        *crc = crc32_update(*crc, g_copy_buffer, chunk);
        size -= chunk;
    }
    return COPY_DONE;
}

// One file: true when it was written whole and its CRC-32 matched.
bool extract_entry(int16_t archive, const IndexEntry& entry, uint32_t data_offset,
                   const char* own_name) {
    char shown[ENTRY_NAME_BYTES + 1];
    printable_name(entry.name, shown);
    if (!dos_name_is_plain(entry.name)) {
        print("  %-12s refused (not a plain DOS file name)\n", shown);
        return false;
    }
    if (rt_stricmp(entry.name, own_name) == 0) {
        print("  %-12s refused (the name of this program)\n", shown);
        return false;
    }
    int16_t file = dos_create(entry.name);
    if (file < 0) {
        print("  %-12s cannot be created\n", shown);
        return false;
    }
    print("  %-12s %10lu bytes", shown, (unsigned long)entry.size);
    uint32_t crc;
    CopyResult result = copy_data(archive, data_offset, entry.size, file, &crc);
    bool closed = dos_close(file) == 0;
    if (result == COPY_DONE && !closed) result = COPY_WRITE_FAILED;
    if (result != COPY_DONE) dos_delete(entry.name);
    switch (result) {
    case COPY_DONE: break;
    case COPY_DATA_SHORT: print(" DAMAGED (data ends early)\n"); return false;
    case COPY_READ_FAILED: print(" DAMAGED (read error)\n"); return false;
    case COPY_WRITE_FAILED: print(" NOT WRITTEN (disk full)\n"); return false;
    }
    if (crc != entry.crc32) {
        print(" DAMAGED (CRC mismatch)\n");
        return false;
    }
    print(" ok\n");
    return true;
}

// Files that failed, of `count`.
uint16_t extract_entries(int16_t archive, uint32_t start, uint16_t count, const char* own_name) {
    uint32_t data_offset = first_data_offset(start, count);
    uint16_t failed = 0;
    for (uint16_t i = 0; i < count; i++) {
        uint8_t bytes[INDEX_ENTRY_BYTES];
        if (!read_at(archive, index_entry_offset(start, i), bytes, INDEX_ENTRY_BYTES)) {
            print("archive index ends early: %u files not reached\n", (unsigned)(count - i));
            return (uint16_t)(failed + (count - i));
        }
        IndexEntry entry;
        decode_index_entry(bytes, &entry);
        if (!extract_entry(archive, entry, data_offset, own_name)) failed++;
        data_offset = offset_after(data_offset, entry.size);
    }
    return failed;
}
}  // namespace

int16_t extract_archive(const char* own_path) {
    int16_t archive = dos_open(own_path, OPEN_READ);
    if (archive < 0) {
        print_path_line("cannot open ", own_path);
        return EXTRACT_NO_ARCHIVE;
    }
    uint8_t mz[MZ_LENGTH_FIELDS_END];
    uint8_t header[ARCHIVE_HEADER_BYTES];
    int32_t count = -1;
    uint32_t start = 0;
    if (read_at(archive, 0, mz, MZ_LENGTH_FIELDS_END)) {
        start = mz_image_length_from(mz);
        if (read_at(archive, start, header, ARCHIVE_HEADER_BYTES))
            count = archive_entry_count(header);
    }
    if (count < 0) {
        dos_close(archive);
        print_path_line("no archive found in ", own_path);
        return EXTRACT_NO_ARCHIVE;
    }
    uint16_t total = (uint16_t)count;
    uint16_t failed = extract_entries(archive, start, total, path_file_part(own_path));
    dos_close(archive);
    if (failed > 0) {
        print("%u of %u files failed\n", (unsigned)failed, (unsigned)total);
        return EXTRACT_FILES_FAILED;
    }
    print(total == 1 ? "%u file extracted\n" : "%u files extracted\n", (unsigned)total);
    return EXTRACT_OK;
}
