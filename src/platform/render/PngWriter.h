#pragma once
// PNG files from 8-bit RGBA pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sv::PngWriter {

/// `rgba` holds width * height * 4 bytes, rows from the top. Written to a temporary file first and
/// renamed, so a failed write never leaves half a picture under `path`. False (logged) on failure.
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
/// The same, with the pixels asked for a row at a time, from the top: `row(y)` gives width * 4 bytes
/// that stay valid until the next call. Rows are asked for in order, once each.
bool Write(const std::string& path, int width, int height, const std::function<const uint8_t*(int y)>& row);

}  // namespace sv::PngWriter
