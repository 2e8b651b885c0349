// The window scenario as a DOS program: one stage, then a key, until the
// last. After the first stage (which opened the first window) the adapter
// kind found is written to ADAPTER.TXT as one digit.
#include "platform/bios.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/screen.h"
#include "tests/scenario/window_scenario.h"

namespace {
void write_adapter_file() {
    int16_t handle = dos_create("ADAPTER.TXT");
    if (handle < 0) return;
    char digit = (char)('0' + g_adapter);
    dos_write(handle, &digit, 1);
    dos_close(handle);
}
}  // namespace

int main(int, char**) {
    for (int16_t stage = 0; stage < window_scenario_stages(); stage++) {
        window_scenario_run_stage(stage);
        if (stage == 0) write_adapter_file();
        bios_read_key();
    }
    dos_exit(0);
}
