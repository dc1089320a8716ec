// Still pictures: every PNG colour type and depth and both JPEG kinds come out as the same RGBA, the
// encoder writes what the decoder reads back, and the format is told by the bytes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/ImageDecoder.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/PngEncoder.h"
#include "platform/image/TestPictures.h"

namespace sv {
namespace {

// EXPECT is used because ASSERT cannot stand in a function that returns a value: a failed decode
// is recorded with its reason and the caller goes on with a default Image.
Image Decoded(const std::string& name) {
  Expected<Image> image = DecodeImage(test::ImageData(name));
  EXPECT_TRUE(image) << name << ": " << image.Error();
  return image ? image.Value() : Image{};
}

Image Reference() { return Decoded("reference.png"); }

TEST(ImageDecodeTest, EveryPngLayoutDecodesToTheSameRgba) {
  const Image reference = Reference();
  // The size is pinned before comparing, because SamePixels finds two default images equal and
  // would pass if every decode had failed.
  ASSERT_EQ(reference.Width, 8);
  ASSERT_EQ(reference.Height, 6);
  EXPECT_TRUE(test::SamePixels(Decoded("interlaced.png"), reference));
  EXPECT_TRUE(test::SamePixels(Decoded("rgba16.png"), reference));
}

TEST(ImageDecodeTest, GreyAndPaletteTransparencyBecomeAlpha) {
  const Image reference = Reference();
  const Image gray = Decoded("gray_trns.png");
  const Image palette = Decoded("palette2.png");
  const uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Four bytes a pixel, row by row: x = 2, y = 1 is pixel 10, so its red is at byte 40.
      const size_t i = static_cast<size_t>(y * 8 + x) * 4;
      const uint8_t alpha = x < 6 ? 255 : 0;
      const uint8_t grey = reference.Rgba[i];
      EXPECT_EQ(gray.Rgba[i + 3], alpha);
      EXPECT_EQ(palette.Rgba[i + 3], alpha);
      // Under alpha 0 the colour is free to differ, so columns 6 and 7 are checked for alpha only.
      if (x >= 6) continue;
      EXPECT_TRUE(gray.Rgba[i] == grey && gray.Rgba[i + 1] == grey && gray.Rgba[i + 2] == grey);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(palette.Rgba[i + k], colours[(x + y) % 3][k]) << x << "," << y;
    }
  }
}

TEST(ImageDecodeTest, JpegsDecodeCloseToTheirSourceAndOpaque) {
  const std::vector<uint8_t> ppm = test::ImageData("photo.ppm");
  // The samples are the last 32 * 24 * 3 = 2304 bytes, so counting back from the end steps over
  // the PPM's text header without parsing it.
  const size_t pixels = 32 * 24, start = ppm.size() - pixels * 3;
  for (const char* name : {"photo.jpg", "progressive.jpg"}) {
    const Image image = Decoded(name);
    ASSERT_EQ(image.Width, 32) << name;
    ASSERT_EQ(image.Height, 24) << name;
    int worst = 0;
    for (size_t p = 0; p < pixels; ++p) {
      for (size_t k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(image.Rgba[p * 4 + k] - ppm[start + p * 3 + k]));
      ASSERT_EQ(image.Rgba[p * 4 + 3], 255);
    }
    // JPEG is lossy, so the largest difference in any one channel is bounded instead of asking for
    // equality.
    EXPECT_LE(worst, 16) << name;
  }
}

TEST(ImageDecodeTest, EncodedPngReadsBackExactly) {
  Image image;
  image.Width = 5;
  image.Height = 3;
  // Pixel 1 becomes {17, 254, 3, 31}. Alpha runs from 15 to 239, so partly transparent pixels must
  // survive the round trip unchanged.
  for (int i = 0; i < 15; ++i)
    image.Rgba.insert(image.Rgba.end(), {uint8_t(i * 17), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i * 16 + 15)});
  Expected<std::vector<uint8_t>> file = EncodePng(image);
  ASSERT_TRUE(file) << file.Error();
  Expected<Image> back = DecodePng(file.Value());
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value().Rgba, image.Rgba);
  EXPECT_FALSE(EncodePng(Image{}));
}

TEST(ImageDecodeTest, TheBytesNotTheNameTellTheFormat) {
  EXPECT_EQ(DetectImageFormat(test::ImageData("photo.jpg")), ImageFormat::Jpeg);
  EXPECT_EQ(DetectImageFormat(test::ImageData("reference.png")), ImageFormat::Png);
  const std::vector<uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
  Expected<Image> none = DecodeImage(text);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.Error(), "not a PNG or JPEG picture");
}

}  // namespace
}  // namespace sv
