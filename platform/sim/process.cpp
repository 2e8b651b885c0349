// The simulated DOS's program side: start values, environment, country,
// BREAK, interrupt vectors (kept in the vector table at 0000:0000), the
// console, Ctrl-Break, running the installer's main and the exit.
#include "platform/process.h"
#include "platform/sim/dos_state.h"
#include "platform/farmem.h"
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"
#include "platform/upcalls.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
// Our entry routines as the sim knows them: a segment no program of the
// simulated PC uses, one offset per routine.
const uint16_t ENTRY_SEGMENT = 0xC000;
const uint16_t BIOS_SEGMENT = 0xF000;
// DOS calls int 29h with the character in AL; AH holds whatever DOS left
// there, so a handler must look at AL alone.
const uint16_t INT29_LEFTOVER_AH = 0x0E00;

struct EnvVar {
    std::string name, value;
};

uint8_t g_major, g_minor;
uint8_t g_start_attr;
uint16_t g_country;
bool g_country_fails;
uint32_t g_country_calls;
uint8_t g_break_on;
std::string g_program_path;
std::vector<EnvVar> g_env;
std::string g_console;
bool g_dos_calls_int29;
std::function<void(uint16_t)> g_capture_replacement;
std::function<int16_t()> g_break_replacement;

bool same_far(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

bool vector_is(uint8_t number, EntryRoutine which) {
    return same_far(dos_get_vector(number), entry_routine(which));
}

// True when our break entry is hooked and the handler lets the program go on.
bool break_handled() {
    if (!vector_is(0x23, ENTRY_BREAK)) return false;
    if (g_break_replacement) return g_break_replacement() != 0;
    return break_handler() != 0;
}
}  // namespace

void sim_reset_dos() {
    g_major = 6;
    g_minor = 22;
    g_start_attr = 0x07;
    g_country = 1;
    g_country_fails = false;
    g_country_calls = 0;
    g_break_on = 1;
    g_program_path = "C:\\SETUP.EXE";
    g_env.clear();
    g_env.push_back({"COMSPEC", "Z:\\COMMAND.COM"});
    g_console.clear();
    g_dos_calls_int29 = true;
    sim_reset_console_calls();
    g_capture_replacement = nullptr;
    g_break_replacement = nullptr;
    // Every vector points somewhere of its own in the BIOS.
    for (int n = 0; n < 256; n++) dos_set_vector((uint8_t)n, {(uint16_t)(0xFF00 + n), BIOS_SEGMENT});
    sim_reset_files();      // before the drives' folders go
    sim_reset_drives();
    sim_reset_memory();
    sim_reset_crit();
    sim_reset_exec();
    sim_reset_command_tail();
}

// ---- start values, environment, DOS state ------------------------------------

uint8_t dos_major_version() { return g_major; }
uint8_t dos_minor_version() { return g_minor; }
uint8_t start_console_attr() { return g_start_attr; }

int16_t env_get(const char* name, char* out, uint16_t size) {
    for (const EnvVar& var : g_env) {
        if (var.name != name) continue;
        if (size == 0) return -1;
        if (var.value.size() + 1 > size) {
            memcpy(out, var.value.c_str(), size - 1u);
            out[size - 1] = 0;
            return 1;
        }
        memcpy(out, var.value.c_str(), var.value.size() + 1);
        return 0;
    }
    return -1;
}

int16_t dos_get_country(uint16_t* code) {
    g_country_calls++;
    if (g_country_fails) return -1;
    *code = g_country;
    return 0;
}

void dos_set_ctrl_c_check(uint8_t on) { g_break_on = on & 1; }

// ---- vectors ------------------------------------------------------------------------

FarPtr dos_get_vector(uint8_t number) {
    uint16_t at = (uint16_t)(number * 4);
    return {far_peek16(0, at), far_peek16(0, (uint16_t)(at + 2))};
}

void dos_set_vector(uint8_t number, FarPtr handler) {
    uint16_t at = (uint16_t)(number * 4);
    far_poke16(0, at, handler.off);
    far_poke16(0, (uint16_t)(at + 2), handler.seg);
}

FarPtr entry_routine(EntryRoutine which) { return {(uint16_t)(which + 1), ENTRY_SEGMENT}; }

// ---- console -------------------------------------------------------------------------

void dos_console_out(uint8_t ch) {
    if (!g_dos_calls_int29) {
        g_console += (char)ch;
        sim_bios_teletype(ch);
        return;
    }
    if (vector_is(0x29, ENTRY_CAPTURE)) {
        uint16_t ax = (uint16_t)(INT29_LEFTOVER_AH | ch);
        if (g_capture_replacement) {
            g_capture_replacement(ax);
        } else {
            capture_char(ax);
        }
        return;
    }
    g_console += (char)ch;
}


// ---- running and ending -----------------------------------------------------------------

[[noreturn]] void dos_exit(uint8_t status) { sim_end_program(status); }

const std::string& sim_program_path() { return g_program_path; }

void sim_ctrl_break() {
    if (!break_handled()) sim_end_program(SIM_ENDED_BY_BREAK);
}

// ---- control for tests -------------------------------------------------------------------

void sim_set_dos_version(uint8_t major, uint8_t minor) {
    g_major = major;
    g_minor = minor;
}

void sim_set_start_attr(uint8_t attr) { g_start_attr = attr; }

void sim_set_country(uint16_t code) {
    g_country = code;
    g_country_fails = false;
}

void sim_fail_country() { g_country_fails = true; }
uint32_t sim_country_calls() { return g_country_calls; }
uint8_t sim_ctrl_c_check() { return g_break_on; }
void sim_set_program_path(const char* dos_path) { g_program_path = dos_path; }

void sim_set_env(const char* name, const char* value) {
    for (size_t i = 0; i < g_env.size(); i++) {
        if (g_env[i].name != name) continue;
        if (value == nullptr) g_env.erase(g_env.begin() + (long)i);
        else g_env[i].value = value;
        return;
    }
    if (value != nullptr) g_env.push_back({name, value});
}

std::string sim_console() { return g_console; }
void sim_set_dos_calls_int29(bool calls) { g_dos_calls_int29 = calls; }
FarPtr sim_vector(uint8_t number) { return dos_get_vector(number); }
void sim_set_vector(uint8_t number, FarPtr value) { dos_set_vector(number, value); }
void sim_replace_capture(std::function<void(uint16_t)> fn) { g_capture_replacement = std::move(fn); }
void sim_replace_break_handler(std::function<int16_t()> fn) { g_break_replacement = std::move(fn); }
