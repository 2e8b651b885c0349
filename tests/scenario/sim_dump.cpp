// Runs the window scenario on a simulated VGA PC and prints the screen
// after each stage as one JSON line:
//   {"stage":N,"adapter":K,"cells":[2000 numbers, character | attribute << 8]}
#include <stdio.h>
#include "screen/screen.h"
#include "sim.h"
#include "tests/scenario/window_scenario.h"

int main() {
    sim_reset();
    sim_set_adapter(SIM_VGA);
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
