// Package contents and the stub's behaviour in words.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/printable.h"

// How the stub starts the setup program: "none", "direct" or "comspec".
const char* setup_mode_word(const PackageAnalysis& analysis);

// One line per step of what the stub does with the package, e.g.
// "setup program: INSTALL.BAT (run through COMSPEC)".
std::vector<std::string> stub_actions(const PackageAnalysis& analysis);

// The human-readable report of `sfxpack info`.
void write_info_text(std::ostream& out, const std::string& path, const PackageAnalysis& analysis);

// The same report as one JSON object.
void write_info_json(std::ostream& out, const std::string& path, const PackageAnalysis& analysis);
