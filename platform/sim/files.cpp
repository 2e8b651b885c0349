// File handles of the simulated DOS on host files. Handles 0-4 are the
// standard devices (0-2 the console, 3 AUX, 4 PRN) until one is redirected
// to a file; files and the NUL device get 5 and up, at most 20 in all.
#include "platform/files.h"
#include "platform/sim/dos_state.h"
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <utime.h>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {
const int HANDLE_COUNT = 20;
const int FIRST_FILE_HANDLE = 5;

enum Access : uint8_t { ACCESS_READ = 0, ACCESS_WRITE = 1, ACCESS_READ_WRITE = 2 };

// What a handle that is not a file stands for.
enum Device : uint8_t { DEVICE_NONE, DEVICE_CONSOLE, DEVICE_AUX, DEVICE_PRN, DEVICE_NUL };

// IOCTL 4400h words as DOS gives them (a file's is its drive, 0 = A).
const uint16_t INFO_CONSOLE = 0x80D3;
const uint16_t INFO_AUX = 0x80C0;
const uint16_t INFO_PRN = 0xA0C0;
const uint16_t INFO_NUL = 0x8084;

struct Handle {
    FILE* file = nullptr;
    Device device = DEVICE_NONE;
    uint8_t drive = 0;
    Access access = ACCESS_READ;
    std::string host_path;
    uint32_t position = 0;
};

Handle g_handles[HANDLE_COUNT];
bool g_canonical_names = true;
std::function<void(int16_t handle)> g_file_write_watcher;
// Hidden, system and archive bits set by 4301h, by host path; read-only is
// the host file's write permission.
std::map<std::string, uint8_t> g_attribute_bits;
const uint8_t KEPT_BITS = 0x26;

Handle* open_handle_of(int16_t handle) {
    if (handle < 0 || handle >= HANDLE_COUNT) return nullptr;
    Handle* h = &g_handles[handle];
    return h->file != nullptr || h->device != DEVICE_NONE ? h : nullptr;
}

Handle* file_handle(int16_t handle) {
    Handle* h = open_handle_of(handle);
    return h != nullptr && h->file != nullptr ? h : nullptr;
}

int16_t free_slot() {
    for (int16_t i = FIRST_FILE_HANDLE; i < HANDLE_COUNT; i++)
        if (open_handle_of(i) == nullptr) return i;
    return -1;
}

// What handles 0-4 are at start, and again once a redirection is closed.
Device standard_device(int16_t handle) {
    switch (handle) {
    case 0: case 1: case 2: return DEVICE_CONSOLE;
    case 3: return DEVICE_AUX;
    case 4: return DEVICE_PRN;
    default: return DEVICE_NONE;
    }
}

// "NUL" and "CON" as a path's last name are the devices, in any directory.
Device device_named(const DosPath& p) {
    if (p.names.empty()) return DEVICE_NONE;
    if (p.names.back() == "NUL") return DEVICE_NUL;
    if (p.names.back() == "CON") return DEVICE_CONSOLE;
    return DEVICE_NONE;
}

enum class Kind { MISSING, FILE, DIRECTORY };

Kind kind_of(const std::string& host) {
    std::error_code ignored;
    fs::file_status st = fs::status(host, ignored);
    if (fs::is_directory(st)) return Kind::DIRECTORY;
    if (fs::is_regular_file(st)) return Kind::FILE;
    return Kind::MISSING;
}

bool is_read_only(const std::string& host) {
    std::error_code ignored;
    return (fs::status(host, ignored).permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Resolves a path to a file name on a drive that has its medium; raises
// the critical error for one that has not.
bool resolve_file(const char* path, bool writing, DosPath* p) {
    if (dos_resolve(path, p) != DOS_OK || p->names.empty()) return false;
    if (!drive_ready(p->drive)) {
        raise_drive_not_ready(p->drive, writing);
        return false;
    }
    return true;
}

int16_t open_handle(const DosPath& p, Access access, const char* host_mode) {
    int16_t slot = free_slot();
    if (slot < 0) return -1;
    std::string host = dos_host_path_of(p);
    FILE* file = fopen(host.c_str(), host_mode);
    if (file == nullptr) return -1;
    Handle& h = g_handles[slot];
    h.file = file;
    h.drive = p.drive;
    h.access = access;
    h.host_path = host;
    h.position = 0;
    return slot;
}

bool check_medium(const Handle& h, bool writing) {
    if (drive_ready(h.drive)) return true;
    raise_drive_not_ready(h.drive, writing);
    return false;
}

int32_t read_bytes(int16_t handle, uint8_t* dst, uint16_t count) {
    Handle* h = open_handle_of(handle);
    if (h != nullptr && h->device != DEVICE_NONE) return 0;   // no input waits
    if (h == nullptr || h->access == ACCESS_WRITE) return -1;
    if (!check_medium(*h, false)) return -1;
    fseek(h->file, (long)h->position, SEEK_SET);
    size_t got = fread(dst, 1, count, h->file);
    h->position += (uint32_t)got;
    return (int32_t)got;
}

int32_t write_bytes(int16_t handle, const uint8_t* src, uint16_t count) {
    Handle* h = open_handle_of(handle);
    if (h != nullptr && h->device == DEVICE_CONSOLE) {
        for (uint16_t i = 0; i < count; i++) dos_console_out(src[i]);
        return count;
    }
    if (h != nullptr && h->device != DEVICE_NONE) return count;   // AUX, PRN, NUL
    if (h == nullptr || h->access == ACCESS_READ) return -1;
    if (!check_medium(*h, true)) return -1;
    if (count != 0 && g_file_write_watcher) g_file_write_watcher(handle);
    fflush(h->file);
    if (count == 0) {
        std::error_code error;
        fs::resize_file(h->host_path, h->position, error);
        return error ? -1 : 0;
    }
    uint32_t room = drive_take_room(h->drive, count);
    fseek(h->file, (long)h->position, SEEK_SET);
    size_t put = fwrite(src, 1, room, h->file);
    fflush(h->file);
    h->position += (uint32_t)put;
    return (int32_t)put;
}

// A far buffer must lie inside its segment: DOS moves it with 16-bit offsets.
uint32_t far_base(uint16_t seg, uint16_t off, uint16_t count, const char* what) {
    if ((uint32_t)off + count > 0x10000u) {
        fprintf(stderr, "sim: %s of %u bytes at %04X:%04X runs past the segment\n", what,
                (unsigned)count, (unsigned)seg, (unsigned)off);
        abort();
    }
    return sim_linear(seg, off);
}
}  // namespace

void sim_on_file_write(std::function<void(int16_t handle)> fn) { g_file_write_watcher = std::move(fn); }

void sim_reset_files() {
    g_canonical_names = true;
    g_file_write_watcher = nullptr;
    for (int16_t i = 0; i < HANDLE_COUNT; i++) {
        Handle& h = g_handles[i];
        if (h.file != nullptr) fclose(h.file);
        h = Handle();
        h.device = standard_device(i);
    }
    g_attribute_bits.clear();
}

int16_t dos_open(const char* path, uint8_t mode) {
    uint8_t access = mode & 0x07;
    if (access > ACCESS_READ_WRITE) return -1;
    DosPath p;
    if (!resolve_file(path, false, &p)) return -1;
    if (device_named(p) != DEVICE_NONE) {
        int16_t slot = free_slot();
        if (slot >= 0) g_handles[slot].device = device_named(p);
        return slot;
    }
    std::string host = dos_host_path_of(p);
    if (kind_of(host) != Kind::FILE) return -1;
    if (access != ACCESS_READ && is_read_only(host)) return -1;
    return open_handle(p, (Access)access, access == ACCESS_READ ? "rb" : "r+b");
}

// Creates the file, or cuts an existing one to nothing; open for reading
// and writing. A read-only file or a directory of that name refuses.
int16_t dos_create(const char* path) {
    DosPath p;
    if (!resolve_file(path, true, &p)) return -1;
    std::string host = dos_host_path_of(p);
    DosPath parent = p;
    parent.names.pop_back();
    if (kind_of(dos_host_path_of(parent)) != Kind::DIRECTORY) return -1;
    Kind kind = kind_of(host);
    if (kind == Kind::DIRECTORY) return -1;
    if (kind == Kind::FILE && is_read_only(host)) return -1;
    g_attribute_bits.erase(host);
    return open_handle(p, ACCESS_READ_WRITE, "w+b");
}

// The standard devices stay open; a redirection of one is closed and the
// device comes back.
int16_t dos_close(int16_t handle) {
    Handle* h = open_handle_of(handle);
    if (h == nullptr) return -1;
    if (h->file == nullptr && handle < FIRST_FILE_HANDLE) return 0;
    if (h->file != nullptr) fclose(h->file);
    *h = Handle();
    h->device = standard_device(handle);
    return 0;
}

int32_t dos_read(int16_t handle, void* buf, uint16_t count) {
    return read_bytes(handle, (uint8_t*)buf, count);
}

int32_t dos_write(int16_t handle, const void* buf, uint16_t count) {
    return write_bytes(handle, (const uint8_t*)buf, count);
}

int32_t dos_read_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t base = far_base(seg, off, count, "dos_read_far");
    std::vector<uint8_t> buffer(count);
    int32_t got = read_bytes(handle, buffer.data(), count);
    for (int32_t i = 0; i < got; i++) g_sim_mem[(base + i) & 0xFFFFF] = buffer[i];
    return got;
}

int32_t dos_write_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t base = far_base(seg, off, count, "dos_write_far");
    std::vector<uint8_t> buffer(count);
    for (uint16_t i = 0; i < count; i++) buffer[i] = g_sim_mem[(base + i) & 0xFFFFF];
    return write_bytes(handle, buffer.data(), count);
}

int16_t dos_seek(int16_t handle, uint32_t offset) {
    Handle* h = open_handle_of(handle);
    if (h != nullptr && h->device != DEVICE_NONE) return 0;
    if (h == nullptr) return -1;
    h->position = offset;
    return 0;
}

int16_t dos_delete(const char* path) {
    DosPath p;
    if (!resolve_file(path, true, &p)) return -1;
    std::string host = dos_host_path_of(p);
    if (kind_of(host) != Kind::FILE || is_read_only(host)) return -1;
    std::error_code error;
    fs::remove(host, error);
    g_attribute_bits.erase(host);
    return error ? -1 : 0;
}

// Files report the archive bit, as files DOS has written do. As MS-DOS
// does, the call refuses the root of a drive (which has no directory entry
// to give attributes from), however it is spelled, and a path that ends in
// a separator.
int16_t dos_get_attr(const char* path) {
    DosPath p;
    size_t length = strlen(path);
    if (length > 0 && (path[length - 1] == '\\' || path[length - 1] == '/')) return -1;
    if (dos_resolve(path, &p) != DOS_OK || p.names.empty()) return -1;
    if (!drive_ready(p.drive)) {
        raise_drive_not_ready(p.drive, false);
        return -1;
    }
    std::string host = dos_host_path_of(p);
    switch (kind_of(host)) {
    case Kind::DIRECTORY: return ATTR_DIRECTORY;
    case Kind::FILE: {
        auto kept = g_attribute_bits.find(host);
        uint8_t bits = kept == g_attribute_bits.end() ? 0x20 : kept->second;
        return (int16_t)(bits | (is_read_only(host) ? ATTR_READONLY : 0));
    }
    default: return -1;
    }
}

// Resolved as every call resolves a path; the medium is not asked.
int16_t dos_canonical_name(const char* path, char* out) {
    DosPath p;
    if (!g_canonical_names || dos_resolve(path, &p) != DOS_OK) return -1;
    std::string text = dos_full_text(p);
    if (text.size() + 1 > CANONICAL_NAME_BUFFER) return -1;
    memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

void sim_set_canonical_names(bool answered) { g_canonical_names = answered; }

int32_t dos_seek_end(int16_t handle) {
    Handle* device = open_handle_of(handle);
    if (device != nullptr && device->device != DEVICE_NONE) return 0;
    Handle* h = file_handle(handle);
    if (h == nullptr) return -1;
    fflush(h->file);
    std::error_code error;
    uintmax_t size = fs::file_size(h->host_path, error);
    if (error) return -1;
    h->position = (uint32_t)size;
    return (int32_t)size;
}

// Files only: DOS refuses the directory bit and the volume label here.
int16_t dos_set_attr(const char* path, uint8_t attributes) {
    DosPath p;
    if (!resolve_file(path, true, &p)) return -1;
    std::string host = dos_host_path_of(p);
    if (kind_of(host) != Kind::FILE || (attributes & 0xD8) != 0) return -1;
    std::error_code error;
    fs::permissions(host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    (attributes & ATTR_READONLY) ? fs::perm_options::remove : fs::perm_options::add, error);
    if (error) return -1;
    g_attribute_bits[host] = attributes & KEPT_BITS;
    return 0;
}

// The host file's modification time stands for the directory entry's date
// and time, in local time as DOS keeps it.
int16_t dos_get_file_time(int16_t handle, uint16_t* date, uint16_t* time) {
    Handle* h = file_handle(handle);
    if (h == nullptr) return -1;
    struct stat st;
    if (stat(h->host_path.c_str(), &st) != 0) return -1;
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    *date = (uint16_t)(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    *time = (uint16_t)((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return 0;
}

int16_t dos_set_file_time(int16_t handle, uint16_t date, uint16_t time) {
    Handle* h = file_handle(handle);
    if (h == nullptr) return -1;
    struct tm local = {};
    local.tm_year = (date >> 9) + 80;
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 63;
    local.tm_sec = (time & 31) * 2;
    local.tm_isdst = -1;
    time_t when = mktime(&local);
    if (when == (time_t)-1) return -1;
    fflush(h->file);
    struct utimbuf times = {when, when};
    return utime(h->host_path.c_str(), &times) == 0 ? 0 : -1;
}

int sim_open_handles() {
    int open = 0;
    for (int16_t i = FIRST_FILE_HANDLE; i < HANDLE_COUNT; i++)
        if (open_handle_of(i) != nullptr) open++;
    return open;
}

int32_t handle_device_info(int16_t handle) {
    Handle* h = open_handle_of(handle);
    if (h == nullptr) return -1;
    switch (h->device) {
    case DEVICE_CONSOLE: return INFO_CONSOLE;
    case DEVICE_AUX: return INFO_AUX;
    case DEVICE_PRN: return INFO_PRN;
    case DEVICE_NUL: return INFO_NUL;
    default: return h->drive;
    }
}

int16_t sim_redirect(int16_t handle, const char* dos_path) {
    if (handle < 0 || handle >= FIRST_FILE_HANDLE) return -1;
    int16_t slot = dos_create(dos_path);
    if (slot < 0) return -1;
    Handle& target = g_handles[handle];
    if (target.file != nullptr) fclose(target.file);
    target = g_handles[slot];
    g_handles[slot] = Handle();
    return 0;
}
