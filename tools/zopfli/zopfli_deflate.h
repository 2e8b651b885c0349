// Raw Deflate (RFC 1951) by zopfli, for the host tools that want the
// smallest stream: sfxpack create --best and msgpack's extractor texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// `size` bytes from `data`, deflated by `iterations` rounds of zopfli's
// search (its own default is 15; more finds a little more, slower).
std::vector<uint8_t> zopfli_deflate(const uint8_t* data, size_t size, int iterations);
