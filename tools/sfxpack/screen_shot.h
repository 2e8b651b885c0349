// One text screen of 80 x 25 cells as the installer left it at a moment of
// its run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int SHOT_COLUMNS = 80;
constexpr int SHOT_ROWS = 25;

struct ScreenShot {
    std::string name;  // "opening", "dialog", "typed", "create", "extracting", "output", "setup", "setup-runs",
                       // "question", "error", "end"
    std::vector<uint16_t> cells;  // row by row, character in the low byte, attribute in the high
};
