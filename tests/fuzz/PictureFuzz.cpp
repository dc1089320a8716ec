// Any bytes as a picture: the still decoders and the APNG reader refuse them or return pictures of the
// size they claim, within the limits, never touching memory they do not own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "platform/image/ApngDecoder.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PngChunks.h"

namespace {

// Mutations almost never keep a chunk's CRC right, so half the inputs get their CRCs mended first:
// that lets the fuzzer reach the chunk layout, the frames and libpng behind the checksum.
void MendCrcs(std::vector<uint8_t>& png) {
  if (!sv::HasPngSignature(png)) return;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = sv::ReadBigEndian32(png.data() + at);
    if (length > png.size() - at - 12) return;
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, png.data() + at + 4, length + 4));
    for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::ImageLimits limits;
  limits.MaxWidth = 512;
  limits.MaxHeight = 512;
  limits.MaxFrames = 64;
  limits.MaxTotalPixels = 1u << 18;
  std::vector<uint8_t> input(data, data + size);
  if (size > 0 && (data[size - 1] & 1)) MendCrcs(input);
  const std::span<const uint8_t> bytes(input);

  sv::Expected<sv::Image> still = sv::DecodeImage(bytes, limits);
  if (still && (!still.Value().IsValid() || still.Value().Width > limits.MaxWidth ||
                still.Value().Height > limits.MaxHeight))
    __builtin_trap();

  sv::Expected<sv::ApngDecoder> opened = sv::ApngDecoder::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), limits);
  if (!opened) return 0;
  sv::ApngDecoder& decoder = opened.Value();
  if (decoder.FrameCount() < 1 || decoder.FrameCount() > limits.MaxFrames) __builtin_trap();
  while (decoder.DecodedCount() < decoder.FrameCount()) {
    sv::Expected<sv::Image> frame = decoder.DecodeNextFrame();
    if (!frame) break;
    if (frame.Value().Width != decoder.Width() || frame.Value().Height != decoder.Height() || !frame.Value().IsValid())
      __builtin_trap();
  }
  return 0;
}
