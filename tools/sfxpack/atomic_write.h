// Writing an output file so that a failure leaves nothing behind.
#pragma once
#include <string>

#include "tools/sfxpack/bytes.h"

// Writes `data` to a temporary file next to `path`, then renames it over
// `path`. On any failure the temporary file is removed, `path` is untouched,
// and `error` says what went wrong.
// Writes all of `data` to the open descriptor `fd`, going on after an
// interrupted write. False when a write fails (errno says why).
bool write_all(int fd, const Bytes& data);

bool write_file_atomically(const std::string& path, const Bytes& data, std::string& error);
