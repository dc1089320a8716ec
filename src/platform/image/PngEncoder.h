#pragma once
// PNG encoding on libpng: 8-bit RGBA in, a standard PNG file's bytes out.

#include <cstdint>
#include <vector>

#include "platform/image/Image.h"
#include "platform/serialization/Expected.h"

namespace sv {

/// The whole file in memory (signature, IHDR, IDAT, IEND). `compression` is zlib's level, 0..9;
/// 1 is fast and small enough for cached frames. Fails on an invalid image.
Expected<std::vector<uint8_t>> EncodePng(const Image& image, int compression = 1);

}  // namespace sv
