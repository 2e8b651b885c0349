// PNG files: 8-bit RGB, every row unfiltered, one zlib stream.
#pragma once
#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/screen_render.h"

Bytes encode_png(const RgbImage& image);
