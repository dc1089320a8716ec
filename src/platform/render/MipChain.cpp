/*
 * Builds each smaller level by averaging the level just made, not the full picture, until both
 * sides are 1.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace sv {

std::vector<std::vector<uint8_t>> MakeMipChain(const std::vector<uint8_t>& level0, int width, int height) {
  std::vector<std::vector<uint8_t>> levels;
  if (width < 1 || height < 1 || level0.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return levels;
  const std::vector<uint8_t>* above = &level0;
  while (width > 1 || height > 1) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<uint8_t> level(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The clamp lets a side that has reached 1 be read twice: a 4 × 1 picture takes row 0 for both
    // halves of the block.
    auto at = [&](int x, int y) {
      return static_cast<unsigned>(
          (*above)[static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                   static_cast<size_t>(std::min(x, width - 1))]);
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned sum =
            at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        // Adding 2 rounds to nearest: a sum of 7 gives 2. Four bytes of 255 give 1022 / 4 = 255,
        // so the result fits a byte.
        level[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
    levels.push_back(std::move(level));
    // Taken afresh after the push, since growing the outer vector moves its elements.
    above = &levels.back();
    width = w;
    height = h;
  }
  return levels;
}

}  // namespace sv
