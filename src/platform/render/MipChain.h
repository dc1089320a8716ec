#pragma once
// The smaller copies of a one-channel picture that a mipmapped texture is drawn from.

#include <cstdint>
#include <vector>

namespace sv {

/// Every level below `level0` (`width` × `height` bytes, rows top to bottom), each half the size of the
/// one above (rounded down, never below 1) down to 1 × 1, each byte the rounded mean of the 2 × 2 block
/// above it (edge bytes repeat where a size is odd). Empty for a 1 × 1 picture or a bad size.
std::vector<std::vector<uint8_t>> MakeMipChain(const std::vector<uint8_t>& level0, int width, int height);

}  // namespace sv
