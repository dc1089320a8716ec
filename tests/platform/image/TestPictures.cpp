/*
 * Builds PNG and APNG streams in memory, reads reference files and compares decoded pictures.
 * Compress, Header and SolidRows make the parts, which PngStream and ApngStream wrap in chunks
 * between the signature and IEND. SolidPng and DecompressionBomb both go through PngStream, which
 * does not compare the header's size with the data, so a test can claim one size and hold another.
 */
#include "platform/image/TestPictures.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "platform/image/PngChunks.h"
#include "platform/image/PngDecoder.h"

namespace sv::test {
namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw) {
  // compressBound gives the worst case; compress2 then writes the real length back into size, and
  // the buffer is trimmed to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
  std::vector<uint8_t> ihdr;
  AppendBigEndian32(ihdr, width);
  AppendBigEndian32(ihdr, height);
  // Eight bits a channel, colour type 6 (RGBA), standard compression and filtering, not
  // interlaced.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  return ihdr;
}

std::vector<uint8_t> SolidRows(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < height; ++y) {
    // Each scanline starts with its filter type, 0 for none, so a row 2 pixels wide takes 1 + 2 *
    // 4 = 9 bytes.
    raw.push_back(0);
    for (uint32_t x = 0; x < width; ++x) raw.insert(raw.end(), {r, g, b, a});
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> ReadTestFile(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty vector, not an exception, so the failure shows up
  // later in whatever reads the bytes.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ImageData(const std::string& name) { return ReadTestFile(std::filesystem::path(SV_IMAGE_TEST_DATA) / name); }

std::vector<uint8_t> PngStream(uint32_t width, uint32_t height, const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out(std::begin(PngSignature), std::end(PngSignature));
  AppendPngChunk(out, PngChunkType("IHDR"), Header(width, height));
  AppendPngChunk(out, PngChunkType("IDAT"), Compress(raw));
  AppendPngChunk(out, PngChunkType("IEND"), {});
  return out;
}

std::vector<uint8_t> SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  return PngStream(w, h, SolidRows(w, h, r, g, b, a));
}

std::vector<uint8_t> DecompressionBomb(uint32_t width, uint32_t height, size_t inflatedBytes) {
  return PngStream(width, height, std::vector<uint8_t>(inflatedBytes, 0));
}

std::vector<uint8_t> ApngStream(uint32_t width, uint32_t height, uint32_t frames) {
  const std::vector<uint8_t> data = Compress(SolidRows(width, height, 200, 20, 20, 255));
  std::vector<uint8_t> out(std::begin(PngSignature), std::end(PngSignature));
  AppendPngChunk(out, PngChunkType("IHDR"), Header(width, height));
  std::vector<uint8_t> actl;
  AppendBigEndian32(actl, frames);
  // Zero plays means the animation loops without end.
  AppendBigEndian32(actl, 0);
  AppendPngChunk(out, PngChunkType("acTL"), actl);
  // fcTL and fdAT chunks draw on one running number: the first frame uses 0, the second 1 and 2,
  // the third 3 and 4. A separate count for each type would break the order APNG demands.
  uint32_t sequence = 0;
  for (uint32_t i = 0; i < frames; ++i) {
    std::vector<uint8_t> fctl;
    AppendBigEndian32(fctl, sequence++);
    AppendBigEndian32(fctl, width);
    AppendBigEndian32(fctl, height);
    AppendBigEndian32(fctl, 0);
    AppendBigEndian32(fctl, 0);
    fctl.insert(fctl.end(), {0, 1, 0, 10, 0, 0});  // 1/10 s, dispose none, blend source
    AppendPngChunk(out, PngChunkType("fcTL"), fctl);
    // The first frame's data is a plain IDAT with no sequence number, so a still decoder can read
    // it as the default image.
    if (i == 0) {
      AppendPngChunk(out, PngChunkType("IDAT"), data);
    } else {
      std::vector<uint8_t> fdat;
      AppendBigEndian32(fdat, sequence++);
      fdat.insert(fdat.end(), data.begin(), data.end());
      AppendPngChunk(out, PngChunkType("fdAT"), fdat);
    }
  }
  AppendPngChunk(out, PngChunkType("IEND"), {});
  return out;
}

bool SamePixels(const Image& a, const Image& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Rgba.size() != b.Rgba.size()) return false;
  for (size_t i = 0; i < a.Rgba.size(); i += 4) {
    if (a.Rgba[i + 3] == 0 && b.Rgba[i + 3] == 0) continue;
    for (size_t k = 0; k < 4; ++k)
      if (a.Rgba[i + k] != b.Rgba[i + k]) return false;
  }
  return true;
}

}  // namespace sv::test
