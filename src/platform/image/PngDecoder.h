#pragma once
// PNG decoding on libpng. Any PNG colour type and bit depth comes out as 8-bit RGBA; an animated PNG
// gives its default image (ApngDecoder reads the animation).

#include <cstdint>
#include <span>

#include "platform/image/Image.h"
#include "platform/serialization/Expected.h"

namespace sv {

/// Decodes a whole PNG held in memory. The size is checked against `limits` (MaxWidth, MaxHeight and
/// MaxTotalPixels) from the header before the pixels are allocated; libpng's own chunk limits are set
/// too. A fault gives the reason ("png: ..."), never a partial picture. Safe on any input.
Expected<Image> DecodePng(std::span<const uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace sv
