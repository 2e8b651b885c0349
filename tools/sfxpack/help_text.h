// The help texts, made from the command table: `sfxpack --help` and
// `sfxpack COMMAND --help`, laid out for an 80-column terminal.
#pragma once
#include <string>
#include <vector>

#include "tools/sfxpack/commands.h"

// What sfxpack is, for --help and the man page's DESCRIPTION.
extern const char* const SFXPACK_DESCRIPTION;

// Shell lines that show a use of sfxpack, with what they do; --help and the
// man page list them and a test runs them. Each line fits in 76 columns.
struct Example {
    const char* what;
    const char* command;
};
const std::vector<Example>& sfxpack_examples();

// What the environment changes, for the man page's ENVIRONMENT.
extern const char* const SOURCE_DATE_EPOCH_TEXT;

// The lines of `text`, split at each line break; a text that ends in one
// ends in an empty line.
std::vector<std::string> split_lines(const std::string& text);

// The lines of `text` filled to at most `width` columns, each with `indent`
// spaces in front. An empty line keeps paragraphs apart; a line break inside a
// paragraph is kept.
std::vector<std::string> fill_text(const std::string& text, size_t width, size_t indent);

// `sfxpack --help`: what the tool does, its commands and its own options.
std::string sfxpack_usage();

// `sfxpack COMMAND --help`: its forms, what it does, its options and its exit codes.
std::string command_usage(const Command& command);
