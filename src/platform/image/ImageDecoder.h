#pragma once
// One entry for pictures from outside the game: the format is told by the file's first bytes, never by
// its name.

#include <cstdint>
#include <span>

#include "platform/image/Image.h"
#include "platform/serialization/Expected.h"

namespace sv {

enum class ImageFormat { Unknown, Png, Jpeg };

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

/// A PNG (its default image when animated) or a JPEG, as DecodePng and DecodeJpeg decode them; anything
/// else fails with "not a PNG or JPEG picture".
Expected<Image> DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace sv
