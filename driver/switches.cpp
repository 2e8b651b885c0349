// The switches of the command tail, by a table of the letters.
#include "driver/switches.h"
#include "driver/messages.h"
#include "platform/process.h"
#include "platform/rt/mem.h"
#include "platform/rt/str.h"

Switches g_switches;

void switches_reset() { rt_memset(&g_switches, 0, sizeof g_switches); }

namespace {
enum SwitchValue : uint8_t { VALUE_NONE, VALUE_PATH, VALUE_LANGUAGE };

struct SwitchSpec {
    char letter;        // upper case
    SwitchValue value;
    uint8_t flag;       // for VALUE_NONE
};

const SwitchSpec SWITCHES[] = {
    {'D', VALUE_PATH, 0},
    {'S', VALUE_NONE, SWITCH_UNATTENDED},
    {'Y', VALUE_NONE, SWITCH_OVERWRITE},
    {'N', VALUE_NONE, SWITCH_NO_SETUP},
    {'L', VALUE_LANGUAGE, 0},
    {'?', VALUE_NONE, SWITCH_USAGE},
};

// /L's two letters, by language from LANG_ENGLISH on.
const char LANGUAGE_CODES[] = "ENFRDEITES";

// A command tail holds at most 126 characters; DOS never puts more than
// 127 behind the count, the CR included.
const uint16_t TAIL_BUFFER = 128;

bool is_space(char ch) { return ch == ' ' || ch == '\t'; }
bool starts_switch(char ch) { return ch == '/' || ch == '-'; }
// What may follow a switch's letter or a language: the end, the next
// switch or a space (rt_strchr finds the NUL too).
bool ends_switch(char ch) { return rt_strchr(" \t/-", ch) != nullptr; }

const SwitchSpec* find_switch(char letter) {
    for (const SwitchSpec& spec : SWITCHES)
        if (spec.letter == letter) return &spec;
    return nullptr;
}

// The path after "/D:" up to the next space, upper case; the end, or null
// when it is empty, too long or quoted.
const char* take_path(const char* p, char* out) {
    uint16_t n = 0;
    for (; *p && !is_space(*p); p++) {
        if (n == DEST_TEXT_MAX || *p == '"') return nullptr;
        out[n++] = (char)rt_toupper((uint8_t)*p);
    }
    out[n] = 0;
    return n ? p : nullptr;
}

// The two letters after "/L:"; the end, or null for no language of ours.
const char* take_language(const char* p, uint16_t* language) {
    for (uint16_t i = 0; LANGUAGE_CODES[i]; i += 2) {
        if (rt_toupper((uint8_t)p[0]) == LANGUAGE_CODES[i] &&
            rt_toupper((uint8_t)p[1]) == LANGUAGE_CODES[i + 1] && ends_switch(p[2])) {
            *language = (uint16_t)(LANG_ENGLISH + i / 2);
            return p + 2;
        }
    }
    return nullptr;
}

// One switch from its '/' or '-'; the end of it, or null when it is bad.
const char* take_switch(const char* p, Switches* out) {
    const SwitchSpec* spec = find_switch((char)rt_toupper((uint8_t)p[1]));
    if (!spec) return nullptr;   // also a '/' at the end
    p += 2;
    if (spec->value == VALUE_NONE) {
        out->flags |= spec->flag;
        return ends_switch(*p) ? p : nullptr;
    }
    if (*p++ != ':') return nullptr;
    if (spec->value == VALUE_PATH) return take_path(p, out->destination);
    return take_language(p, &out->language);
}
}  // namespace

bool parse_switches(const char* tail, Switches* out) {
    rt_memset(out, 0, sizeof *out);
    for (const char* p = tail;;) {
        while (is_space(*p)) p++;
        if (*p == 0) return true;
        if (!starts_switch(*p) || !(p = take_switch(p, out))) break;
    }
    rt_memset(out, 0, sizeof *out);
    return false;
}

__attribute__((noinline)) bool read_switches() {
    char tail[TAIL_BUFFER];
    dos_command_tail(tail, sizeof tail);
    return parse_switches(tail, &g_switches);
}

uint8_t exit_status(StubExitCode code) {
    return switch_given(SWITCH_UNATTENDED) || code == EXIT_BAD_SWITCH ? code : 0;
}
