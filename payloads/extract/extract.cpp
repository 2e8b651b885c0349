#include "extract.h"
#include "crc32.h"
#include "drives.h"
#include "file_name.h"
#include "files.h"
#include "inflate.h"
#include "memory.h"
#include "rt/mem.h"
#include "rt/str.h"
#include "say.h"
#include "window.h"
#include "zip_directory.h"

namespace {

Input g_input;
Window g_window;

void say_path_line(const char* text, const char* path) {
    say(text);
    say(path);
    say("\n");
}

// "archive damaged: central directory entry i of n".
void say_damaged_entry(uint16_t i, uint16_t count) {
    say("archive damaged: central directory entry ");
    say_number(i, 0);
    say(" of ");
    say_number(count, 0);
    say("\n");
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
    if (!is_archive_path(entry.name, entry.name_length)) return "not a relative path of DOS 8.3 names";
    if (entry.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) return "encrypted";
    if (entry.method != ZIP_METHOD_STORED && entry.method != ZIP_METHOD_DEFLATE)
        return "compressed by a method other than Deflate";
    if (entry.method == ZIP_METHOD_STORED && entry.packed_size != entry.size) return "damaged sizes";
    if (entry.directory && entry.size != 0) return "a directory with data";
    if (entry.name_length > room) return "path too long below this directory";
    if (previous.name_length > 0) {
        int16_t order = compare_archive_paths(previous.name, previous.name_length, entry.name,
                                              entry.name_length);
        if (order == 0) return "in the archive twice";
        if (order > 0) return "out of order in the archive";
        uint16_t n = previous.name_length;
        if (!previous.directory && n < entry.name_length && entry.name[n] == '/' &&
            compare_archive_paths(previous.name, n, entry.name, n) == 0)
            return "inside a name that is a file";
    }
    // In this order a directory's entry comes right before what it holds, so
    // the entry before one inside a directory starts with that directory.
    uint16_t parent = parent_length(entry);
    if (parent > 0 && (previous.name_length < parent || rt_memcmp(previous.name, entry.name, parent) != 0))
        return "in a directory that has no entry";
    if (rt_stricmp(entry.name, own_name) == 0) return "the name of this program";
    return nullptr;
}

// Every central directory entry read and checked before anything is
// written: the number of files, or -1 for a damaged directory and -2 when
// an entry was refused (each one printed).
int32_t check_entries(const ZipArchive& zip, const char* own_name) {
    uint16_t cwd = current_dir_length();
    // A path below the current directory, without the drive, is held to
    // what DOS keeps as a current directory.
    uint16_t room = cwd + 1 < DOS_DIR_MAX ? (uint16_t)(DOS_DIR_MAX - cwd - (cwd > 0 ? 1 : 0)) : 0;
    uint32_t offset = zip.central_start;
    static ZipEntry entries[2];
    entries[0].name_length = 0;
    int32_t files = 0;
    bool refused = false;
    for (uint16_t i = 0; i < zip.entries; i++) {
        ZipEntry& entry = entries[(i + 1) & 1];
        const ZipEntry& previous = entries[i & 1];
        ZipEntryResult result = zip_read_entry(&zip, &offset, &entry);
        char shown[ZIP_NAME_MAX + 1];
        if (result == ZIP_ENTRY_DAMAGED) {
            say_damaged_entry((uint16_t)(i + 1), zip.entries);
            return -1;
        }
        dos_path_of(entry, shown);
        const char* why = result == ZIP_ENTRY_NAME_LONG ? "name longer than 63 characters"
                                                        : refusal(entry, previous, own_name, room);
        if (why != nullptr) {
            say("  ");
            say(shown);
            say(" refused (");
            say(why);
            say(")\n");
            refused = true;
        }
        if (!entry.directory) files++;
    }
    if (offset != zip.central_start + zip.central_size) {
        say("archive damaged: the central directory has bytes after its last entry\n");
        return -1;
    }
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
    case INFLATE_BAD_DATA: return "DAMAGED (bad compressed data)";
    case INFLATE_TOO_LONG: return "DAMAGED (longer than its size)";
    case INFLATE_DATA_SHORT: return "DAMAGED (data ends early)";
    case INFLATE_READ_FAILED: return "DAMAGED (read error)";
    case INFLATE_WRITE_FAILED: return "NOT WRITTEN (disk full)";
    }
    if (g_window.left != 0) return "DAMAGED (shorter than its size)";
    if (g_window.crc != entry.crc) return "DAMAGED (CRC mismatch)";
    return nullptr;
}

FileResult extract_file(const ZipArchive& zip, const ZipEntry& entry, uint16_t window) {
    char path[ZIP_NAME_MAX + 1];
    dos_path_of(entry, path);
    uint32_t data = zip_data_offset(&zip, &entry);
    if (data == 0) {
        say("  ");
        say(path);
        say(" DAMAGED (local header)\n");
        return FILE_FAILED;
    }
    if (entry.directory) {
        if (make_directory(path)) return FILE_WRITTEN;
        say("  ");
        say(path);
        say("\\ cannot be created\n");
        return FILE_FAILED;
    }
    int16_t existing = dos_get_attr(path);
    if (existing >= 0 && (existing & ATTR_DIRECTORY) == 0 && (existing & 0x07) != 0)
        dos_set_attr(path, 0);   // a read-only, hidden or system file is replaced too
    int16_t file = existing >= 0 && (existing & ATTR_DIRECTORY) ? -1 : dos_create(path);
    if (file < 0) {
        say("  ");
        say(path);
        say(" cannot be created\n");
        return FILE_FAILED;
    }
    say("  ");
    say_padded(path, 12);
    say(" ");
    say_number(entry.size, 10);
    say(" bytes");
    const char* failure = write_data(zip, entry, data, file, window);
    bool closed = dos_close(file) == 0;
    if (failure == nullptr && !closed) failure = "NOT WRITTEN (disk full)";
    if (failure == nullptr && !finish_file(path, entry)) failure = "NOT FINISHED (date or attributes)";
    if (failure != nullptr) {
        dos_set_attr(path, 0);
        dos_delete(path);
        say(" ");
        say(failure);
        say("\n");
        return FILE_FAILED;
    }
    say(existing >= 0 ? " replaced\n" : " ok\n");
    return existing >= 0 ? FILE_REPLACED : FILE_WRITTEN;
}

int16_t extract_all(const ZipArchive& zip, uint16_t files, uint16_t window) {
    uint16_t failed = 0, replaced = 0;
    uint32_t offset = zip.central_start;
    ZipEntry entry;
    for (uint16_t i = 0; i < zip.entries; i++) {
        if (zip_read_entry(&zip, &offset, &entry) != ZIP_ENTRY_OK) {
            say_damaged_entry((uint16_t)(i + 1), zip.entries);
            return EXTRACT_FILES_FAILED;
        }
        FileResult result = extract_file(zip, entry, window);
        if (result == FILE_FAILED) failed++;
        if (result == FILE_REPLACED) replaced++;
    }
    if (failed > 0) {
        say_number(failed, 0);
        say(" of ");
        say_number(files, 0);
        say(" files failed\n");
        return EXTRACT_FILES_FAILED;
    }
    say_number(files, 0);
    say(files == 1 ? " file, " : " files, ");
    say_number(replaced, 0);
    say(" replaced\n");
    return EXTRACT_OK;
}

int16_t extract_from(int16_t archive, const char* own_path) {
    ZipArchive zip;
    switch (zip_open(archive, &zip)) {
    case ZIP_OPENED: break;
    case ZIP_NOT_FOUND: say_path_line("no archive found in ", own_path); return EXTRACT_NO_ARCHIVE;
    case ZIP_DAMAGED: say("archive damaged: its end record is wrong\n"); return EXTRACT_NO_ARCHIVE;
    case ZIP_EMPTY: say("the archive is empty\n"); return EXTRACT_NO_ARCHIVE;
    }
    int32_t files = check_entries(zip, path_file_part(own_path));
    if (files == -1) return EXTRACT_NO_ARCHIVE;
    if (files == -2) {
        say("nothing extracted\n");
        return EXTRACT_REFUSED;
    }
    uint16_t window;
    if (dos_alloc(WINDOW_PARAGRAPHS, &window) != 0) {
        say("not enough memory: 32 KiB are needed\n");
        return EXTRACT_NO_MEMORY;
    }
    int16_t status = extract_all(zip, (uint16_t)files, window);
    dos_free(window);
    return status;
}
}  // namespace

int16_t extract_archive(const char* own_path) {
    crc32_init();
    int16_t archive = dos_open(own_path, OPEN_READ);
    if (archive < 0) {
        say_path_line("cannot open ", own_path);
        return EXTRACT_NO_ARCHIVE;
    }
    int16_t status = extract_from(archive, own_path);
    dos_close(archive);
    return status;
}
