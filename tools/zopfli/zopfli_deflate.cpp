/*
 * Compresses one whole buffer in a single zopfli call and returns the stream as a vector.
 */
#include "tools/zopfli/zopfli_deflate.h"

#include <cstdlib>
#include <zopfli/zopfli.h>

std::vector<uint8_t> zopfli_deflate(const uint8_t* data, size_t size, int iterations) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = iterations;
    unsigned char* out = nullptr;
    size_t out_size = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_DEFLATE, data, size, &out, &out_size);
    std::vector<uint8_t> result(out, out + out_size);
    // Zopfli allocates its output with malloc, so free must release it.
    std::free(out);
    return result;
}
