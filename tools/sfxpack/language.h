// The header's language word: a forced language 0-5, or automatic choice.
#pragma once
#include <cstdint>
#include <string>

#include "format/package_header.h"

constexpr uint16_t LANGUAGE_AUTO = PACKAGE_LANGUAGE_AUTO;

// Option words: auto, none, en, fr, de, it, es, in any letter case.
bool parse_language_option(const std::string& word, uint16_t& value);
const char* language_option_list();

// Short name for output: "auto", "none", "en"... or "" for other values.
const char* language_option_name(uint16_t value);

// What the stub makes of the value, e.g. "German (forced)".
std::string describe_language(uint16_t value);

// True for the values a package builder writes: 0-5 and FFFFh.
bool is_written_language_value(uint16_t value);
