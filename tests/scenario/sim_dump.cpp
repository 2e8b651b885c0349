// Runs the window scenario on a simulated PC (VGA, or the adapter named by
// the argument: vga, ega, cga, mda) and prints the screen after each stage
// as one JSON line:
//   {"stage":N,"adapter":K,"cells":[2000 numbers, character | attribute << 8]}
#include <stdio.h>
#include <string.h>
#include "screen/screen.h"
#include "platform/sim/sim.h"
#include "tests/scenario/window_scenario.h"

int main(int argc, char** argv) {
    const char* names[] = {"mda", "cga", "ega", "vga"};
    const SimAdapter kinds[] = {SIM_MDA, SIM_CGA, SIM_EGA, SIM_VGA};
    SimAdapter kind = SIM_VGA;
    for (int i = 0; argc > 1 && i < 4; i++)
        if (strcmp(argv[1], names[i]) == 0) kind = kinds[i];
    sim_reset();
    sim_set_adapter(kind);
    for (int16_t stage = 0; stage < window_scenario_stages(); stage++) {
        window_scenario_run_stage(stage);
        printf("{\"stage\":%d,\"adapter\":%d,\"cells\":[", stage, g_adapter);
        for (int row = 0; row < 25; row++)
            for (int col = 0; col < 80; col++)
                printf("%s%u", row == 0 && col == 0 ? "" : ",", sim_cell(col, row));
        printf("]}\n");
    }
    return 0;
}
