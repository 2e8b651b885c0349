// Running the installer's main on the simulated PC. A file of its own: only
// a program that runs the installer refers to its main (driver/main.cpp,
// compiled into that program), so the others link the simulated PC without
// it.
#include "platform/sim/internal.h"
#include "platform/upcalls.h"

int sim_run_main() {
    std::string path = sim_program_path();
    char* argv[2] = {&path[0], nullptr};
    return sim_run([&] { installer_main(1, argv); });
}
