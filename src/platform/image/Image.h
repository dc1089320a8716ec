#pragma once
// Decoded pictures and the limits a decoder checks before it allocates anything.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sv {

/// Pixels as 8-bit RGBA (straight alpha), rows from the top, no padding between rows.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;

  /// Positive size and exactly Width * Height * 4 bytes.
  bool IsValid() const {
    return Width > 0 && Height > 0 && Rgba.size() == static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4;
  }
};

/// What a picture from outside the game may cost. Checked from the headers, before any pixel buffer
/// is allocated, so a file that claims a huge size is refused without touching memory.
struct ImageLimits {
  /// Pixels per side.
  int MaxWidth = 4096;
  int MaxHeight = 4096;
  /// Frames of an animated picture (a still picture has one).
  int MaxFrames = 256;
  /// Pixels over all frames together (each frame counts as a whole canvas).
  uint64_t MaxTotalPixels = 16u << 20;
};

}  // namespace sv
