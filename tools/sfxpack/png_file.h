// PNG files: 8-bit RGB, every row unfiltered, one zlib stream.
#pragma once
#include "bytes.h"
#include "screen_render.h"

Bytes encode_png(const RgbImage& image);
