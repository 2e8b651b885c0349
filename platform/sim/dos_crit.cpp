// Critical errors of the simulated DOS: a call that needs a drive without
// its medium calls the int 24h vector. Our critical entry is modelled by a
// direct call of the portable handler; anything else stands for DOS's own
// "Abort, Retry, Fail" prompt.
#include "platform/sim/dos_state.h"
#include "platform/process.h"
#include "platform/sim/sim.h"
#include "platform/upcalls.h"

namespace {
const uint8_t AH_WRITING = 0x01;
const uint8_t AH_FAIL_ALLOWED = CRIT_FLAG_FAIL_ALLOWED >> 8;
const uint8_t AH_RETRY_ALLOWED = 0x10;
const uint16_t ERROR_DRIVE_NOT_READY = 2;
// Where the block device driver's header would be (handed over in BP:SI).
const uint16_t DEVICE_SEG = 0x0070;
const uint16_t DEVICE_OFF = 0x0100;

uint32_t g_count;
uint32_t g_prompts;
uint16_t g_last_ax;
uint16_t g_last_di;
int g_action_bits;
SimCritHandler g_replacement;

uint8_t action_bits(bool writing) {
    if (g_action_bits >= 0) return (uint8_t)g_action_bits;
    uint8_t major = dos_major_version();
    bool fail_known = major > 3 || (major == 3 && dos_minor_version() >= 1);
    uint8_t ah = (uint8_t)(AH_RETRY_ALLOWED | (fail_known ? AH_FAIL_ALLOWED : 0));
    return writing ? (uint8_t)(ah | AH_WRITING) : ah;
}

bool vector_is_ours() {
    FarPtr vector = dos_get_vector(0x24);
    FarPtr ours = entry_routine(ENTRY_CRITICAL);
    return vector.seg == ours.seg && vector.off == ours.off;
}

// The handler's answer, or 0 (not ours to decide: DOS prompts).
int16_t ask_handler(uint16_t ax, uint16_t di) {
    if (!vector_is_ours()) return 0;
    uint16_t code = di & 0xFF;
    if (g_replacement) return g_replacement(code, ax, DEVICE_SEG, DEVICE_OFF);
    return critical_error_handler(code, ax, DEVICE_SEG, DEVICE_OFF);
}
}  // namespace

void sim_reset_crit() {
    g_count = 0;
    g_prompts = 0;
    g_last_ax = 0;
    g_last_di = 0;
    g_action_bits = -1;
    g_replacement = nullptr;
}

CritOutcome raise_drive_not_ready(uint8_t drive, bool writing) {
    uint16_t ax = (uint16_t)(action_bits(writing) << 8 | drive);
    uint16_t di = ERROR_DRIVE_NOT_READY;
    g_count++;
    g_last_ax = ax;
    g_last_di = di;
    int16_t answer = ask_handler(ax, di);
    if (answer == CRIT_FAIL) return CRIT_OUTCOME_FAIL;
    if (answer == CRIT_RETURN) return CRIT_OUTCOME_RETURN;
    g_prompts++;
    return CRIT_OUTCOME_PROMPT;
}

uint32_t sim_crit_errors() { return g_count; }
uint16_t sim_last_crit_ax() { return g_last_ax; }
uint16_t sim_last_crit_di() { return g_last_di; }
uint32_t sim_crit_prompts() { return g_prompts; }
void sim_set_crit_action_bits(int ah) { g_action_bits = ah; }
void sim_replace_crit_handler(SimCritHandler fn) { g_replacement = std::move(fn); }
