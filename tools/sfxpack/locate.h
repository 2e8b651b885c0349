// Finding the files the build produced (the stub, the sample extractor).
#pragma once
#include <string>
#include <vector>

constexpr const char* DEFAULT_STUB_PATH = "build/dos/STUB.EXE";
constexpr const char* DEFAULT_EXTRACTOR_PATH = "build/dos/payloads/EXTRACT.EXE";

// The first `start/relative`, `start/../relative`, ... up to the root that
// exists, trying each start directory in turn; "" when there is none.
std::string find_in_ancestors(const std::vector<std::string>& starts, const std::string& relative);

// Where sfxpack looks: the directory of its own executable, then the
// current directory.
std::vector<std::string> default_search_starts();
