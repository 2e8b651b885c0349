// Byte buffers, little-endian fields and whole-file reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Fields read past the end of `b` give 0; callers check lengths first.
uint16_t get_le16(const Bytes& b, size_t at);
uint32_t get_le32(const Bytes& b, size_t at);
void put_le16(Bytes& b, size_t at, uint16_t value);
void put_le32(Bytes& b, size_t at, uint32_t value);

// Reads the whole file into `out`. On failure returns false and sets `error`
// to a sentence naming the path.
bool read_whole_file(const std::string& path, Bytes& out, std::string& error);

bool path_exists(const std::string& path);

// True when writing `output` (a new file renamed over it) would replace the
// file `input` reads: the entry at `output` exists and is that file, the same
// device and inode, however either path is spelt. A symbolic link at `output`
// is not followed, as the rename replaces the link and not what it points to.
bool writing_replaces(const std::string& output, const std::string& input);
