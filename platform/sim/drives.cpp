// Drives of the simulated DOS: which exist and are ready, their host
// folders, current drive and directories, free space and write room, and
// the directory calls.
#include "platform/drives.h"
#include "platform/sim/dos_state.h"
#include "platform/farmem.h"
#include "platform/bios_data.h"
#include "platform/sim/sim.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// The defaults describe an absent drive standing at its root, so assigning Drive() wipes a drive
// completely. The free space figures are only what dos_free_space reports (4 * 512 * 10000 =
// 20,480,000 bytes); writes are limited by room instead, and neither changes the other.
struct Drive {
    SimDriveState state = SIM_DRIVE_ABSENT;
    std::string host_dir;
    // Names from the root down, as dos_resolve stores them; empty means the root.
    std::vector<std::string> current_dir;
    uint16_t sectors_per_cluster = 4;
    uint16_t free_clusters = 10000;
    uint16_t bytes_per_sector = 512;
    // While false, room is ignored and writes are stored in full.
    bool room_limited = false;
    uint32_t room = 0;
    uint32_t short_writes = 0;
};

// Host folders made for drives, removed at the next reset and at exit.
struct TempFolders {
    std::vector<std::string> made;
    void remove_all() {
        // The error_code overload does not throw on a file system error, which matters because the
        // destructor runs this too.
        std::error_code ignored;
        for (const std::string& dir : made) fs::remove_all(dir, ignored);
        made.clear();
    }
    ~TempFolders() { remove_all(); }
};

Drive g_drives[DOS_DRIVE_COUNT];
uint8_t g_current;
TempFolders g_temp_folders;

uint8_t drive_index(char letter) {
    char upper = (letter >= 'a' && letter <= 'z') ? (char)(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'Z') {
        fprintf(stderr, "sim: '%c' is not a drive letter\n", letter);
        abort();
    }
    return (uint8_t)(upper - 'A');
}

std::string make_temp_folder() {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "simdos-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) {
        perror("sim: mkdtemp");
        abort();
    }
    g_temp_folders.made.push_back(pattern);
    return pattern;
}

bool is_host_dir(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}
}  // namespace

void sim_reset_drives() {
    // Only folders from make_temp_folder are listed here; a folder a test passed to sim_mount is
    // left on the host.
    g_temp_folders.remove_all();
    for (Drive& d : g_drives) d = Drive();
    sim_mount('C', make_temp_folder());
    g_current = 2;
}

bool drive_exists(uint8_t drive) {
    // The range test must come first: it keeps a number such as 200 from indexing past g_drives.
    return drive < DOS_DRIVE_COUNT && g_drives[drive].state != SIM_DRIVE_ABSENT;
}

bool drive_ready(uint8_t drive) {
    return drive < DOS_DRIVE_COUNT && g_drives[drive].state == SIM_DRIVE_READY;
}

uint8_t current_drive() { return g_current; }

// No range check here: callers pass a number that drive_exists has accepted. The reference shows
// later changes of directory.
const std::vector<std::string>& drive_current_dir(uint8_t drive) {
    return g_drives[drive].current_dir;
}

const std::string& drive_host_dir(uint8_t drive) { return g_drives[drive].host_dir; }

// With room for 100 bytes, a write of 60 gets 60 and leaves 40; the next write of 60 gets 40,
// leaves 0 and counts as one short write.
uint32_t drive_take_room(uint8_t drive, uint32_t wanted) {
    Drive& d = g_drives[drive];
    if (!d.room_limited) return wanted;
    uint32_t stored = wanted < d.room ? wanted : d.room;
    d.room -= stored;
    if (stored < wanted) d.short_writes++;
    return stored;
}

// ---- the DOS calls ------------------------------------------------------------

uint8_t dos_get_drive() { return g_current; }

// Like DOS, selecting a drive that does not exist changes nothing; a drive
// without its medium can be selected.
void dos_set_drive(uint8_t drive) {
    if (drive_exists(drive)) g_current = drive;
}

int16_t dos_get_current_dir(char* buf) {
    buf[0] = 0;
    if (!drive_exists(g_current)) return -1;
    // The text has no drive letter or leading backslash. dos_chdir refuses anything longer than
    // DOS_DIR_MAX, so buf needs at most that plus the final zero.
    std::string dir = dos_join(g_drives[g_current].current_dir);
    memcpy(buf, dir.c_str(), dir.size() + 1);
    return 0;
}

int16_t dos_chdir(const char* path) {
    DosPath p;
    if (dos_resolve(path, &p) != DOS_OK) return -1;
    if (!drive_ready(p.drive)) {
        // The handler's answer makes no difference here: the call fails whichever way the error
        // ends.
        raise_drive_not_ready(p.drive, false);
        return -1;
    }
    if (dos_join(p.names).size() > DOS_DIR_MAX) return -1;
    if (!is_host_dir(dos_host_path_of(p))) return -1;
    // Only the named drive's directory changes, so a path on D: leaves the current drive where it
    // was.
    g_drives[p.drive].current_dir = p.names;
    return 0;
}

int16_t dos_mkdir(const char* path) {
    DosPath p;
    // Refusing the root also guarantees that pop_back below has a name to remove.
    if (dos_resolve(path, &p) != DOS_OK || p.names.empty()) return -1;
    if (!drive_ready(p.drive)) {
        raise_drive_not_ready(p.drive, true);
        return -1;
    }
    if (dos_join(p.names).size() > DOS_DIR_MAX) return -1;
    DosPath parent = p;
    parent.names.pop_back();
    std::string host = dos_host_path_of(p);
    std::error_code ignored;
    // Only the last name may be new: a missing parent refuses, and so does an existing file or
    // directory.
    if (!is_host_dir(dos_host_path_of(parent)) || fs::exists(host, ignored)) return -1;
    return fs::create_directory(host, ignored) ? 0 : -1;
}

// A direct return from the critical-error handler leaves an old function
// like 36h with the registers the program loaded: AX = 3600h, BX = CX = 0.
int16_t dos_free_space(uint16_t* sectors_per_cluster, uint16_t* free_clusters,
                       uint16_t* bytes_per_sector) {
    if (!drive_exists(g_current)) return -1;
    if (!drive_ready(g_current)) {
        if (raise_drive_not_ready(g_current, false) != CRIT_OUTCOME_RETURN) return -1;
        *sectors_per_cluster = 0x3600;
        *free_clusters = 0;
        *bytes_per_sector = 0;
        return 0;
    }
    const Drive& d = g_drives[g_current];
    *sectors_per_cluster = d.sectors_per_cluster;
    *free_clusters = d.free_clusters;
    *bytes_per_sector = d.bytes_per_sector;
    return 0;
}

// ---- control for tests ----------------------------------------------------------

void sim_mount(char letter, const std::string& host_dir) {
    Drive& d = g_drives[drive_index(letter)];
    // Mounting again also forgets the current directory, the write limit and the short write
    // count.
    d = Drive();
    d.state = SIM_DRIVE_READY;
    d.host_dir = host_dir;
    std::error_code ignored;
    fs::create_directories(host_dir, ignored);
}

void sim_set_drive_state(char letter, SimDriveState state) {
    Drive& d = g_drives[drive_index(letter)];
    // A drive that is present needs a host folder. An absent one keeps its folder, so its files
    // are there again when it returns.
    if (state != SIM_DRIVE_ABSENT && d.host_dir.empty()) {
        sim_mount(letter, make_temp_folder());
    }
    // Must follow sim_mount, which leaves the drive ready whatever state was asked for.
    d.state = state;
}

void sim_set_free_space(char letter, uint16_t sectors_per_cluster, uint16_t free_clusters,
                        uint16_t bytes_per_sector) {
    Drive& d = g_drives[drive_index(letter)];
    d.sectors_per_cluster = sectors_per_cluster;
    d.free_clusters = free_clusters;
    d.bytes_per_sector = bytes_per_sector;
}

void sim_set_write_room(char letter, uint32_t bytes) {
    Drive& d = g_drives[drive_index(letter)];
    // The limit holds until the drive is mounted again or reset; 0 bytes makes every file write on
    // it store nothing.
    d.room_limited = true;
    d.room = bytes;
}

uint32_t sim_short_writes(char letter) { return g_drives[drive_index(letter)].short_writes; }

std::string sim_host_dir(char letter) { return g_drives[drive_index(letter)].host_dir; }

std::string sim_host_path(const char* dos_path) {
    DosPath p;
    if (dos_resolve(dos_path, &p) != DOS_OK) return "";
    return dos_host_path_of(p);
}

// Unlike dos_set_drive, this accepts a drive that does not exist, and dos_get_current_dir then
// returns -1.
void sim_set_current_drive(char letter) { g_current = drive_index(letter); }

std::string sim_current_dir(char letter) {
    return dos_join(g_drives[drive_index(letter)].current_dir);
}

void sim_set_read_only(const char* dos_path, bool read_only) {
    std::string host = sim_host_path(dos_path);
    std::error_code error;
    // The owner's write permission is the bit that the file calls test for read-only.
    fs::permissions(host, fs::perms::owner_write,
                    read_only ? fs::perm_options::remove : fs::perm_options::add, error);
    if (error) {
        fprintf(stderr, "sim: cannot set read only on %s (%s)\n", dos_path, host.c_str());
        abort();
    }
}

// DOS's own byte at 0050:0004 in the simulated memory, as on a real PC.
void dos_set_single_drive(uint8_t drive) { far_poke8(DOS_DATA_SEG, DOS_SINGLE_DRIVE, drive); }
