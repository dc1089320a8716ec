#pragma once
// Pictures for tests: reference files from the data folder, and small hostile PNG and APNG streams
// built on the spot (a header that claims a huge size, a decompression bomb, an APNG of 100 000 frames).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace sv::test {

std::vector<uint8_t> ReadTestFile(const std::filesystem::path& file);
/// A file of the image tests' data folder.
std::vector<uint8_t> ImageData(const std::string& name);

/// An RGBA PNG of `width` x `height` whose one IDAT holds `raw` (scanlines with their filter bytes)
/// compressed; the header may claim any size, whatever `raw` holds.
std::vector<uint8_t> PngStream(uint32_t width, uint32_t height, const std::vector<uint8_t>& raw);
/// A sound PNG of a solid colour.
std::vector<uint8_t> SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
/// A PNG claiming `width` x `height` whose data inflates to `inflatedBytes` zeros from a few kilobytes.
std::vector<uint8_t> DecompressionBomb(uint32_t width, uint32_t height, size_t inflatedBytes);
/// An APNG of a `width` x `height` canvas that declares and holds `frames` frames, each a
/// full-canvas solid frame of 1/10 s (the frame data is shared, so 100 000 frames stay a few MB).
std::vector<uint8_t> ApngStream(uint32_t width, uint32_t height, uint32_t frames);

/// Same size and same pixels, every fully transparent pixel counting as (0, 0, 0, 0).
bool SamePixels(const Image& a, const Image& b);

}  // namespace sv::test
