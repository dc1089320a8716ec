/*
 * Picks a decoder by the leading bytes and hands it the whole buffer with the limits, so size
 * checks and detailed errors come from that decoder.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/image/JpegDecoder.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngDecoder.h"

namespace sv {

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes) {
  if (HasPngSignature(bytes)) return ImageFormat::Png;
  // DecodeJpeg tests the same three bytes, so the two checks must stay in step.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

Expected<Image> DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png: return DecodePng(bytes, limits);
    case ImageFormat::Jpeg: return DecodeJpeg(bytes, limits);
    case ImageFormat::Unknown: break;
  }
  return Expected<Image>::Failure("not a PNG or JPEG picture");
}

}  // namespace sv
