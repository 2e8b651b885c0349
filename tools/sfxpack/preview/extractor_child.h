// The built-in extractor as a program of the simulated PC: its portable
// code, compiled for the host, run as the payload at `own_path`.
#pragma once
#include <cstdint>

uint8_t run_extractor_code(const char* own_path);
