#include "extract.h"
#include "crc32.h"
#include "drives.h"
#include "file_name.h"
#include "files.h"
#include "inflate.h"
#include "memory.h"
#include "progress.h"
#include "rt/mem.h"
#include "rt/str.h"
#include "say.h"
#include "window.h"
#include "zip_directory.h"

namespace {

Input g_input;
Window g_window;

// "archive damaged: central directory entry i of n".
void say_damaged_entry(uint16_t percent, uint16_t i, uint16_t count) {
    uint32_t numbers[] = {i, count};
    say_line(percent, "archive damaged: central directory entry %u of %u", nullptr, numbers);
}

// The entry's name as DOS writes it: '\' between names, no trailing one,
// bytes outside printable ASCII as '?' (only ever shown for refused names).
void dos_path_of(const ZipEntry& entry, char* out) {
    uint16_t length = entry.name_length;
    if (entry.directory) length--;
    for (uint16_t i = 0; i < length; i++) {
        uint8_t ch = (uint8_t)entry.name[i];
        out[i] = ch == '/' ? '\\' : (ch < 0x20 || ch >= 0x7F) ? '?' : (char)ch;
    }
    out[length] = 0;
}

uint16_t current_dir_length() {
    char dir[DOS_DIR_BUFFER];
    return dos_get_current_dir(dir) == 0 ? (uint16_t)rt_strlen(dir) : DOS_DIR_MAX;
}

// Bytes of the entry's directory part with its '/' ("A/B/" of "A/B/C"), 0 at the top.
uint16_t parent_length(const ZipEntry& entry) {
    uint16_t length = entry.directory ? (uint16_t)(entry.name_length - 1) : entry.name_length;
    while (length > 0 && entry.name[length - 1] != '/') length--;
    return length;
}

// Why an entry cannot be extracted, or nullptr. `previous` is the entry
// before it (name_length 0 for the first).
const char* refusal(const ZipEntry& entry, const ZipEntry& previous, const char* own_name,
                    uint16_t room) {
    if (!is_archive_path(entry.name, entry.name_length)) return "refused: not 8.3 names";
    if (entry.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) return "refused: encrypted";
    if (entry.method != ZIP_METHOD_STORED && entry.method != ZIP_METHOD_DEFLATE)
        return "refused: not Deflate";
    if (entry.method == ZIP_METHOD_STORED && entry.packed_size != entry.size) return "refused: damaged sizes";
    if (entry.directory && entry.size != 0) return "refused: folder has data";
    if (entry.name_length > room) return "refused: path too long";
    if (previous.name_length > 0) {
        int16_t order = compare_archive_paths(previous.name, previous.name_length, entry.name,
                                              entry.name_length);
        if (order == 0) return "refused: in it twice";
        if (order > 0) return "refused: out of order";
        uint16_t n = previous.name_length;
        if (!previous.directory && n < entry.name_length && entry.name[n] == '/' &&
            compare_archive_paths(previous.name, n, entry.name, n) == 0)
            return "refused: under a file";
    }
    // In this order a directory's entry comes right before what it holds, so
    // the entry before one inside a directory starts with that directory.
    uint16_t parent = parent_length(entry);
    if (parent > 0 && (previous.name_length < parent || rt_memcmp(previous.name, entry.name, parent) != 0))
        return "refused: folder missing";
    if (rt_stricmp(entry.name, own_name) == 0) return "refused: own name";
    return nullptr;
}

// Every central directory entry read and checked before anything is
// written: the number of files, or -1 for a damaged directory and -2 when
// an entry was refused (each one printed). `progress` gets the archive's
// span, from its first local header to the central directory.
int32_t check_entries(const ZipArchive& zip, const char* own_name, Progress* progress) {
    uint16_t cwd = current_dir_length();
    // A path below the current directory, without the drive, is held to
    // what DOS keeps as a current directory.
    uint16_t room = cwd + 1 < DOS_DIR_MAX ? (uint16_t)(DOS_DIR_MAX - cwd - (cwd > 0 ? 1 : 0)) : 0;
    uint32_t offset = zip.central_start;
    static ZipEntry entries[2];
    entries[0].name_length = 0;
    int32_t files = 0;
    bool refused = false;
    progress->start = zip.central_start;
    for (uint16_t i = 0; i < zip.entries; i++) {
        ZipEntry& entry = entries[(i + 1) & 1];
        const ZipEntry& previous = entries[i & 1];
        ZipEntryResult result = zip_read_entry(&zip, &offset, &entry);
        char shown[ZIP_NAME_MAX + 1];
        if (result == ZIP_ENTRY_DAMAGED) {
            say_damaged_entry(0, (uint16_t)(i + 1), zip.entries);
            return -1;
        }
        dos_path_of(entry, shown);
        const char* why = result == ZIP_ENTRY_NAME_LONG ? "refused: name too long"
                                                        : refusal(entry, previous, own_name, room);
        if (why != nullptr) {
            say_entry(0, shown, entry.size);
            say_result(why);
            refused = true;
        }
        if (!entry.directory) files++;
        if (entry.local_offset < progress->start) progress->start = entry.local_offset;
    }
    if (offset != zip.central_start + zip.central_size) {
        say_line(0, "archive damaged: bytes after the central directory");
        return -1;
    }
    progress->span = zip.central_start - progress->start;
    return refused ? -2 : files;
}

bool make_directory(const char* path) {
    int16_t attributes = dos_get_attr(path);
    if (attributes >= 0) return (attributes & ATTR_DIRECTORY) != 0;
    return dos_mkdir(path) == 0;
}

enum FileResult { FILE_WRITTEN, FILE_REPLACED, FILE_FAILED };

// Date, time and attributes, set once the file is closed.
bool finish_file(const char* path, const ZipEntry& entry) {
    int16_t file = dos_open(path, OPEN_READ);
    if (file < 0) return false;
    bool dated = dos_set_file_time(file, entry.date, entry.time) == 0;
    bool closed = dos_close(file) == 0;
    return dated && closed && dos_set_attr(path, entry.attributes & ZIP_ATTR_FILE_BITS) == 0;
}

// Everything after the line's start: the data, its checks, the result.
const char* write_data(const ZipArchive& zip, const ZipEntry& entry, uint32_t data, int16_t file,
                       uint16_t window) {
    if (dos_seek(zip.file, data) != 0) return "DAMAGED (read error)";
    input_start(&g_input, zip.file, entry.packed_size);
    window_start(&g_window, window, file, entry.size);
    InflateResult result = INFLATE_OK;
    if (entry.method == ZIP_METHOD_DEFLATE) {
        result = inflate(&g_input, &g_window);
    } else {
        for (uint16_t n; (n = input_fill(&g_input)) > 0; g_input.at = (uint16_t)(g_input.at + n))
            if (!window_append(&g_window, g_input.buffer + g_input.at, n)) break;
        if (g_input.read_failed) result = INFLATE_READ_FAILED;
    }
    // A failed write stops the data where it happened, whatever came of it.
    if (!window_finish(&g_window)) return "NOT WRITTEN (disk full)";
    switch (result) {
    case INFLATE_OK: break;
    case INFLATE_BAD_DATA: return "DAMAGED (bad data)";
    case INFLATE_TOO_LONG: return "DAMAGED (too long)";
    case INFLATE_DATA_SHORT: return "DAMAGED (ends early)";
    case INFLATE_READ_FAILED: return "DAMAGED (read error)";
    case INFLATE_WRITE_FAILED: return "NOT WRITTEN (disk full)";
    }
    if (g_window.left != 0) return "DAMAGED (too short)";
    if (g_window.crc != entry.crc) return "DAMAGED (CRC mismatch)";
    return nullptr;
}

// One file or directory; `percent` is how far the archive is as it starts.
FileResult extract_file(const ZipArchive& zip, const ZipEntry& entry, uint16_t window, uint16_t percent) {
    char path[ZIP_NAME_MAX + 2];
    dos_path_of(entry, path);
    uint32_t data = zip_data_offset(&zip, &entry);
    if (entry.directory) {
        if (data != 0 && make_directory(path)) return FILE_WRITTEN;
        rt_strcat(path, "\\");
        say_entry(percent, path, 0);
        say_result(data == 0 ? "DAMAGED (local header)" : "cannot be created");
        return FILE_FAILED;
    }
    if (data == 0) {
        say_entry(percent, path, entry.size);
        say_result("DAMAGED (local header)");
        return FILE_FAILED;
    }
    int16_t existing = dos_get_attr(path);
    if (existing >= 0 && (existing & ATTR_DIRECTORY) == 0 && (existing & 0x07) != 0)
        dos_set_attr(path, 0);   // a read-only, hidden or system file is replaced too
    int16_t file = existing >= 0 && (existing & ATTR_DIRECTORY) ? -1 : dos_create(path);
    say_entry(percent, path, entry.size);
    if (file < 0) {
        say_result("cannot be created");
        return FILE_FAILED;
    }
    const char* failure = write_data(zip, entry, data, file, window);
    bool closed = dos_close(file) == 0;
    if (failure == nullptr && !closed) failure = "NOT WRITTEN (disk full)";
    if (failure == nullptr && !finish_file(path, entry)) failure = "no date or attributes";
    if (failure != nullptr) {
        dos_set_attr(path, 0);
        dos_delete(path);
        say_result(failure);
        return FILE_FAILED;
    }
    say_result(existing >= 0 ? "replaced" : "ok");
    return existing >= 0 ? FILE_REPLACED : FILE_WRITTEN;
}

int16_t extract_all(const ZipArchive& zip, uint16_t files, uint16_t window, const Progress& progress) {
    uint16_t failed = 0, replaced = 0, percent = 0;
    uint32_t offset = zip.central_start;
    ZipEntry entry;
    for (uint16_t i = 0; i < zip.entries; i++) {
        if (zip_read_entry(&zip, &offset, &entry) != ZIP_ENTRY_OK) {
            say_damaged_entry(percent, (uint16_t)(i + 1), zip.entries);
            return EXTRACT_FILES_FAILED;
        }
        percent = percent_at(progress, entry.local_offset);
        FileResult result = extract_file(zip, entry, window, percent);
        if (result == FILE_FAILED) failed++;
        if (result == FILE_REPLACED) replaced++;
    }
    if (failed > 0) {
        uint32_t numbers[] = {failed, files};
        say_line(100, "%u of %u files failed", nullptr, numbers);
        return EXTRACT_FILES_FAILED;
    }
    uint32_t numbers[] = {files, replaced};
    say_line(100, files == 1 ? "%u file, %u replaced" : "%u files, %u replaced", nullptr, numbers);
    return EXTRACT_OK;
}

int16_t extract_from(int16_t archive, const char* own_path) {
    ZipArchive zip;
    switch (zip_open(archive, &zip)) {
    case ZIP_OPENED: break;
    case ZIP_NOT_FOUND: say_line(0, "no archive found in %s", own_path); return EXTRACT_NO_ARCHIVE;
    case ZIP_DAMAGED: say_line(0, "archive damaged: its end record is wrong"); return EXTRACT_NO_ARCHIVE;
    case ZIP_EMPTY: say_line(0, "the archive is empty"); return EXTRACT_NO_ARCHIVE;
    }
    Progress progress;
    int32_t files = check_entries(zip, path_file_part(own_path), &progress);
    if (files == -1) return EXTRACT_NO_ARCHIVE;
    if (files == -2) {
        say_line(0, "nothing extracted");
        return EXTRACT_REFUSED;
    }
    uint16_t window;
    if (dos_alloc(WINDOW_PARAGRAPHS, &window) != 0) {
        say_line(0, "not enough memory: 32 KiB are needed");
        return EXTRACT_NO_MEMORY;
    }
    int16_t status = extract_all(zip, (uint16_t)files, window, progress);
    dos_free(window);
    return status;
}
}  // namespace

int16_t extract_archive(const char* own_path) {
    crc32_init();
    int16_t archive = dos_open(own_path, OPEN_READ);
    if (archive < 0) {
        say_line(0, "cannot open %s", own_path);
        return EXTRACT_NO_ARCHIVE;
    }
    int16_t status = extract_from(archive, own_path);
    dos_close(archive);
    return status;
}
