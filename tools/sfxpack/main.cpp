#include <iostream>

#include "tools/sfxpack/commands.h"

int main(int argc, char** argv) { return run_sfxpack(Args(argv + 1, argv + argc), std::cout, std::cerr); }
