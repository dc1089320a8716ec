#pragma once
// JPEG decoding on libjpeg-turbo, to 8-bit RGBA with an opaque alpha.

#include <cstdint>
#include <span>

#include "platform/image/Image.h"
#include "platform/serialization/Expected.h"

namespace sv {

/// Decodes a whole JPEG held in memory. The size is checked against `limits` from the header before
/// anything is allocated; the decoder's working memory and the number of progressive scans are capped,
/// so a hostile file costs bounded time and memory. A fault gives the reason ("jpeg: ..."). Safe on any
/// input.
Expected<Image> DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace sv
