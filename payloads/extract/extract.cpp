#include "payloads/extract/extract.h"
#include "payloads/extract/crc32.h"
#include "platform/drives.h"
#include "payloads/extract/file_name.h"
#include "platform/files.h"
#include "payloads/extract/inflate.h"
#include "platform/memory.h"
#include "payloads/extract/progress.h"
#include "platform/rt/mem.h"
#include "platform/rt/str.h"
#include "payloads/extract/say.h"
#include "payloads/extract/texts.h"
#include "payloads/extract/window.h"
#include "payloads/extract/zip_directory.h"

namespace {

Input g_input;
Window g_window;
// The archive behind this program, and how far through its bytes the
// extraction is.
ZipArchive g_zip;
Progress g_progress;
// The entry at hand as DOS names it (dos_path_of), with room for a '\\'.
char g_path[ZIP_NAME_MAX + 2];

// "archive damaged: central directory entry i of n".
void say_damaged_entry(uint16_t percent, uint16_t i, uint16_t count) {
    say_line(percent, EXT_BAD_CENTRAL_ENTRY, nullptr, i, count);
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
    // A directory's own '/' is skipped first, so "A/B/" has the parent "A/" (2 bytes) and not
    // itself.
    uint16_t length = entry.directory ? (uint16_t)(entry.name_length - 1) : entry.name_length;
    while (length > 0 && entry.name[length - 1] != '/') length--;
    return length;
}

// Why an entry cannot be extracted, or EXT_OK. `previous` is the entry
// before it (name_length 0 for the first).
ExtractText refusal(const ZipEntry& entry, const ZipEntry& previous, const char* own_name,
                    uint16_t room) {
    if (!is_archive_path(entry.name, entry.name_length)) return EXT_REFUSED_NAME;
    if (entry.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) return EXT_REFUSED_ENCRYPTED;
    if (entry.method != ZIP_METHOD_STORED && entry.method != ZIP_METHOD_DEFLATE)
        return EXT_REFUSED_METHOD;
    if (entry.method == ZIP_METHOD_STORED && entry.packed_size != entry.size) return EXT_REFUSED_SIZES;
    if (entry.directory && entry.size != 0) return EXT_REFUSED_FOLDER_DATA;
    if (entry.name_length > room) return EXT_REFUSED_PATH_LONG;
    if (previous.name_length > 0) {
        int16_t order = compare_archive_paths(previous.name, previous.name_length, entry.name,
                                              entry.name_length);
        if (order == 0) return EXT_REFUSED_TWICE;
        if (order > 0) return EXT_REFUSED_ORDER;
        uint16_t n = previous.name_length;
        if (!previous.directory && n < entry.name_length && entry.name[n] == '/' &&
            rt_memcmp(previous.name, entry.name, n) == 0)
            return EXT_REFUSED_UNDER_FILE;
    }
    // In this order a directory's entry comes right before what it holds, so
    // the entry before one inside a directory starts with that directory.
    uint16_t parent = parent_length(entry);
    if (parent > 0 && (previous.name_length < parent || rt_memcmp(previous.name, entry.name, parent) != 0))
        return EXT_REFUSED_NO_FOLDER;
    if (zip_is_own_name(entry.name, entry.name_length, own_name)) return EXT_REFUSED_OWN_NAME;
    return EXT_OK;
}

// Every central directory entry read and checked before anything is
// written: the number of files, or -1 for a damaged directory and -2 when
// an entry was refused (each one printed). g_progress gets the archive's
// span, from its first local header to the central directory.
int32_t check_entries(const char* own_name) {
    const ZipArchive& zip = g_zip;
    uint16_t cwd = current_dir_length();
    // A path below the current directory, without the drive, is held to
    // what DOS keeps as a current directory.
    uint16_t room = cwd + 1 < DOS_DIR_MAX ? (uint16_t)(DOS_DIR_MAX - cwd - (cwd > 0 ? 1 : 0)) : 0;
    uint32_t offset = zip.central_start;
    static ZipEntry entries[2];
    ZipEntry* entry = &entries[0];
    ZipEntry* previous = &entries[1];
    previous->name_length = 0;
    int32_t files = 0;
    bool refused = false;
    g_progress.start = zip.central_start;
    for (uint16_t i = 0; i < zip.entries; i++) {
        ZipEntryResult result = zip_read_entry(&zip, &offset, entry);
        if (result == ZIP_ENTRY_DAMAGED) {
            say_damaged_entry(0, (uint16_t)(i + 1), zip.entries);
            return -1;
        }
        dos_path_of(*entry, g_path);
        ExtractText why = result == ZIP_ENTRY_NAME_LONG ? EXT_REFUSED_NAME_LONG
                                                        : refusal(*entry, *previous, own_name, room);
        if (why != EXT_OK) {
            say_entry(0, g_path, entry->size);
            say_result(why);
            refused = true;
        }
        if (!entry->directory) files++;
        if (entry->local_offset < g_progress.start) g_progress.start = entry->local_offset;
        ZipEntry* next = previous;
        previous = entry;
        entry = next;
    }
    if (offset != zip.central_start + zip.central_size) {
        say_line(0, EXT_BAD_CENTRAL_END);
        return -1;
    }
    g_progress.span = zip.central_start - g_progress.start;
    return refused ? -2 : files;
}

// A directory that is already there counts as made; a file of that name does not.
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
    // The mask keeps read-only, hidden, system and archive and drops the other bits: 31h becomes
    // 21h.
    return dated && closed && dos_set_attr(path, entry.attributes & ZIP_ATTR_FILE_BITS) == 0;
}

// Everything after the line's start: the data and its checks. The result:
// EXT_OK, or what went wrong.
ExtractText write_data(const ZipEntry& entry, uint32_t data, int16_t file, uint16_t window) {
    const ZipArchive& zip = g_zip;
    if (dos_seek(zip.file, data) != 0) return EXT_DAMAGED_READ;
    input_start(&g_input, zip.file, entry.packed_size);
    window_start(&g_window, window, file, entry.size);
    InflateResult result = entry.method == ZIP_METHOD_DEFLATE
                               ? inflate(&g_input, &g_window)
                               : copy_stored(&g_input, &g_window, entry.size);
    // A failed write or read stops the data where it happened, whatever
    // came of it.
    if (!window_finish(&g_window)) return EXT_DISK_FULL;
    if (g_input.read_failed) return EXT_DAMAGED_READ;
    if (result != INFLATE_OK) return (ExtractText)result;
    if (g_window.left != 0) return EXT_DAMAGED_TOO_SHORT;
    if (g_window.crc != entry.crc) return EXT_DAMAGED_CRC;
    return EXT_OK;
}

// One file or directory; `percent` is how far the archive is as it starts.
// A directory's line is written only when it fails (its size is 0).
FileResult extract_file(const ZipEntry& entry, uint16_t window, uint16_t percent) {
    char* path = g_path;
    dos_path_of(entry, path);
    uint32_t data = zip_data_offset(&g_zip, &entry);
    int16_t existing = -1, file = -1;
    if (entry.directory) {
        if (data != 0 && make_directory(path)) return FILE_WRITTEN;
        rt_strcat(path, "\\");
    } else if (data != 0) {
        existing = dos_get_attr(path);
        if (existing >= 0 && (existing & ATTR_DIRECTORY) == 0 && (existing & 0x07) != 0)
            dos_set_attr(path, 0);   // a read-only, hidden or system file is replaced too
        if (existing < 0 || (existing & ATTR_DIRECTORY) == 0) file = dos_create(path);
    }
    say_entry(percent, path, entry.size);
    if (file < 0) {
        say_result(data == 0 ? EXT_DAMAGED_LOCAL_HEADER : EXT_CANNOT_CREATE);
        return FILE_FAILED;
    }
    ExtractText failure = write_data(entry, data, file, window);
    bool closed = dos_close(file) == 0;
    if (failure == EXT_OK && !closed) failure = EXT_DISK_FULL;
    if (failure == EXT_OK && !finish_file(path, entry)) failure = EXT_NOT_FINISHED;
    if (failure != EXT_OK) {
        dos_set_attr(path, 0);
        dos_delete(path);
        say_result(failure);
        return FILE_FAILED;
    }
    say_result(existing >= 0 ? EXT_REPLACED : EXT_OK);
    return existing >= 0 ? FILE_REPLACED : FILE_WRITTEN;
}

int16_t extract_all(uint16_t files, uint16_t window) {
    const ZipArchive& zip = g_zip;
    // A folder that cannot be made counts among the failed and the total,
    // so that the totals line never names more failures than entries.
    uint16_t failed = 0, failed_folders = 0, replaced = 0, percent = 0;
    uint32_t offset = zip.central_start;
    static ZipEntry entry;
    for (uint16_t i = 0; i < zip.entries; i++) {
        if (zip_read_entry(&zip, &offset, &entry) != ZIP_ENTRY_OK) {
            say_damaged_entry(percent, (uint16_t)(i + 1), zip.entries);
            return EXTRACT_FILES_FAILED;
        }
        percent = percent_at(g_progress, entry.local_offset);
        FileResult result = extract_file(entry, window, percent);
        if (result == FILE_FAILED) failed++;
        if (result == FILE_FAILED && entry.directory) failed_folders++;
        if (result == FILE_REPLACED) replaced++;
    }
    if (failed > 0) {
        say_line(100, EXT_FILES_FAILED, nullptr, failed, (uint16_t)(files + failed_folders));
        return EXTRACT_FILES_FAILED;
    }
    say_line(100, files == 1 ? EXT_ONE_FILE : EXT_FILES, nullptr, files, replaced);
    return EXTRACT_OK;
}

int16_t extract_from(int16_t archive, const char* own_path) {
    switch (zip_open(archive, &g_zip)) {
    case ZIP_END_OK: break;
    case ZIP_END_NOT_FOUND: say_line(0, EXT_NO_ARCHIVE, own_path); return EXTRACT_NO_ARCHIVE;
    case ZIP_END_DAMAGED: say_line(0, EXT_BAD_END_RECORD); return EXTRACT_NO_ARCHIVE;
    case ZIP_END_EMPTY: say_line(0, EXT_EMPTY); return EXTRACT_NO_ARCHIVE;
    }
    int32_t files = check_entries(path_file_part(own_path));
    if (files == -1) return EXTRACT_NO_ARCHIVE;
    if (files == -2) {
        say_line(0, EXT_NOTHING_EXTRACTED);
        return EXTRACT_REFUSED;
    }
    uint16_t window;
    if (dos_alloc(WINDOW_PARAGRAPHS, &window) != 0) {
        say_line(0, EXT_NO_MEMORY);
        return EXTRACT_NO_MEMORY;
    }
    int16_t status = extract_all((uint16_t)files, window);
    dos_free(window);
    return status;
}
}  // namespace

int16_t extract_archive(const char* own_path) {
    crc32_init();
    int16_t archive = dos_open(own_path, OPEN_READ);
    unpack_texts(&g_input, &g_window);
    use_language(package_language(archive));
    if (archive < 0) {
        say_line(0, EXT_CANNOT_OPEN, own_path);
        return EXTRACT_NO_ARCHIVE;
    }
    int16_t status = extract_from(archive, own_path);
    dos_close(archive);
    return status;
}
