// Names read from a file, made safe to print.
#pragma once
#include <string>

// Bytes outside printable ASCII shown as \xNN.
std::string printable_name(const std::string& name);
