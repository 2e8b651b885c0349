// Child programs of the simulated DOS: C++ callables registered by their
// full DOS path, run by load and execute (4B00h) and logged.
#include "platform/sim/dos_state.h"
#include "platform/process.h"
#include "platform/sim/sim.h"
#include "platform/sim/internal.h"
#include "platform/rt/heap.h"
#include <map>

namespace {
const uint16_t EXEC_REFUSED = 0x8000;
const uint16_t CARRY_AND_FFFF = 0xFFFF;   // the handler's direct return
const uint8_t TAIL_END = 0x0D;

std::map<std::string, SimChild> g_programs;
std::vector<SimExecRecord> g_log;

// The name DOS would open: the resolved full path when the drive is known,
// else the text in upper case.
std::string program_key(const char* path) {
    DosPath p;
    if (dos_resolve(path, &p) == DOS_OK) return dos_full_text(p);
    std::string key = path;
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
    return key;
}

// The result of a call that met a drive without its medium.
uint16_t refused_by_critical_error(uint8_t drive) {
    switch (raise_drive_not_ready(drive, false)) {
    case CRIT_OUTCOME_RETURN: return CARRY_AND_FFFF;
    default: return EXEC_REFUSED | DOS_FAIL_ON_CRITICAL;
    }
}
}  // namespace

void sim_reset_exec() {
    g_programs.clear();
    g_log.clear();
}

// Start-up data is ordinary data here: it stays.
bool startup_data_present() { return true; }

uint16_t dos_exec(const char* program, const uint8_t* tail) {
    // As on DOS: the heap's free end is given to the child for good, and
    // the child may write over it; the heap is closed.
    sim_give_heap_end_away();
    uint8_t count = tail[0];
    SimExecRecord record;
    record.program = program;
    record.tail.assign((const char*)tail + 1, count);
    record.tail_ends_in_cr = tail[1 + count] == TAIL_END;
    record.dos_blocks = sim_dos_blocks();
    record.result = 0;
    size_t entry = g_log.size();
    g_log.push_back(record);

    uint16_t result;
    DosPath p;
    auto found = g_programs.find(program_key(program));
    if (dos_resolve(program, &p) == DOS_OK && !drive_ready(p.drive)) {
        result = refused_by_critical_error(p.drive);
    } else if (found == g_programs.end()) {
        result = EXEC_REFUSED | DOS_FILE_NOT_FOUND;
    } else {
        SimChild child = found->second;   // the child may register others
        result = child(record.tail);      // termination type and exit code
    }
    g_log[entry].result = result;
    return result;
}

void sim_register_program(const char* dos_path, SimChild fn) {
    g_programs[program_key(dos_path)] = std::move(fn);
}

const std::vector<SimExecRecord>& sim_exec_log() { return g_log; }
