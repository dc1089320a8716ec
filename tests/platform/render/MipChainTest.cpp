// The font atlas's mipmaps are made on the CPU: each level the rounded mean of the 2 × 2 blocks above.

#include <gtest/gtest.h>

#include "platform/render/MipChain.h"

namespace sv {
namespace {

TEST(MipChain, EachLevelIsTheRoundedMeanOfTheBlocksAboveDownToOnePixel) {
  // 4 × 2: two blocks, means 2.5 → 3 and 255.
  const std::vector<uint8_t> picture = {0, 10, 255, 255, 0, 0, 255, 255};
  const auto levels = MakeMipChain(picture, 4, 2);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0], (std::vector<uint8_t>{3, 255}));
  EXPECT_EQ(levels[1], (std::vector<uint8_t>{129}));
}

TEST(MipChain, SizesHalveAndOddEdgesRepeat) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> sizes;
  };
  const std::vector<Case> cases = {
      {2048,
       1024,
       {{1024, 512},
        {512, 256},
        {256, 128},
        {128, 64},
        {64, 32},
        {32, 16},
        {16, 8},
        {8, 4},
        {4, 2},
        {2, 1},
        {1, 1}}},
      {3, 1, {{1, 1}}},
      {1, 4, {{1, 2}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> flat(static_cast<size_t>(c.width * c.height), 77);
    const auto levels = MakeMipChain(flat, c.width, c.height);
    ASSERT_EQ(levels.size(), c.sizes.size());
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].size(), static_cast<size_t>(c.sizes[i].first * c.sizes[i].second));
      EXPECT_EQ(levels[i], std::vector<uint8_t>(levels[i].size(), 77)) << "a flat picture stays flat";
    }
  }
  // 3 × 1: the last column repeats, so the one pixel is the mean of 10, 20, 10, 20.
  EXPECT_EQ(MakeMipChain({10, 20, 90}, 3, 1), (std::vector<std::vector<uint8_t>>{{15}}));
  EXPECT_TRUE(MakeMipChain({1, 2, 3}, 2, 2).empty()) << "a size that does not match the bytes";
}

}  // namespace
}  // namespace sv
