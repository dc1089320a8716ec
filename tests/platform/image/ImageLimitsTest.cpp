// Hostile pictures are refused from their headers, before any pixel buffer exists: were the claimed
// sizes allocated, these tests would need gigabytes.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/image/ApngDecoder.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PngChunks.h"
#include "platform/image/TestPictures.h"

namespace sv {
namespace {

// The stream is made by a function, so it is built when its case runs and not while the table is
// set up.
struct Hostile {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  ImageLimits limits;
  const char* stillError;     // DecodeImage's reason contains this; null: its default image is sound
  const char* animatedError;  // ApngDecoder::Open's reason contains this
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

// Room for 64 * 64 * 5 = 20480 pixels, which the ten 64 x 64 frames of FramesTimesCanvasTooBig
// (40960) exceed.
ImageLimits Small() {
  ImageLimits limits;
  limits.MaxTotalPixels = 64 * 64 * 5;
  return limits;
}

// XOR with a non-zero mask changes the byte whatever it held. The position must lie inside the
// stream.
std::vector<uint8_t> Damaged(std::vector<uint8_t> bytes, size_t at) {
  bytes[at] ^= 0x5A;
  return bytes;
}

// Must be given fewer bytes than the stream has, since resize would otherwise pad with zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A canvas of 8 x 8 whose second frame is placed at x = 6 with width 4.
std::vector<uint8_t> FrameOutsideCanvas() {
  // A sound stream is taken apart and written again, so the changed chunk gets a checksum that
  // fits it and the refusal is about placement, not CRC.
  std::vector<uint8_t> good = test::ApngStream(8, 8, 2);
  std::vector<uint8_t> out(std::begin(PngSignature), std::end(PngSignature));
  PngChunkReader reader(good);
  PngChunk chunk;
  int controls = 0;
  while (reader.Next(chunk)) {
    std::vector<uint8_t> data(chunk.Data.begin(), chunk.Data.end());
    // The type is tested first, so only fcTL chunks are counted, and the first frame's stays as it
    // was.
    if (chunk.Type == PngChunkType("fcTL") && ++controls == 2) {
      // The fields are big-endian 32-bit numbers, so the low byte is the fourth: width starts at
      // 4, x offset at 12. The frame then ends at 6 + 4 = 10 on a canvas 8 wide.
      data[4 + 3] = 4;   // width
      data[12 + 3] = 6;  // x offset
    }
    AppendPngChunk(out, chunk.Type, data);
  }
  return out;
}

// photo.jpg with its frame header claiming 60000 x 60000.
std::vector<uint8_t> HugeJpeg() {
  std::vector<uint8_t> jpeg = test::ImageData("photo.jpg");
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    // FF C0 opens a baseline frame header. After two bytes of length and one of precision come
    // height and width, each two bytes with the high one first: 0xEA60 is 60000.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60, jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;
      break;
    }
  }
  return jpeg;
}

class ImageLimitsTest : public testing::TestWithParam<Hostile> {};

TEST_P(ImageLimitsTest, IsRefusedWithAReason) {
  const Hostile& h = GetParam();
  const std::vector<uint8_t> bytes = h.make();
  // With a null reason the still decoder is not asked, since only the animation is at fault in
  // those cases.
  if (h.stillError) {
    Expected<Image> still = DecodeImage(bytes, h.limits);
    ASSERT_FALSE(still) << h.name;
    EXPECT_NE(still.Error().find(h.stillError), std::string::npos) << h.name << ": " << still.Error();
  }
  Expected<ApngDecoder> animated = ApngDecoder::Open(bytes, h.limits);
  ASSERT_FALSE(animated) << h.name;
  EXPECT_NE(animated.Error().find(h.animatedError), std::string::npos) << h.name << ": " << animated.Error();
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ImageLimitsTest,
    testing::Values(
        Hostile{"HugeClaim", [] { return test::PngStream(100000, 100000, std::vector<uint8_t>(64, 0)); }, {},
                "png: Invalid IHDR", "more than allowed"},
        Hostile{"DecompressionBomb", [] { return test::DecompressionBomb(30000, 30000, 8u << 20); }, {},
                "png: Invalid IHDR", "more than allowed"},
        Hostile{"TooManyPixels", [] { return test::SolidPng(64, 64, 1, 2, 3); }, [] {
                  ImageLimits l;
                  l.MaxTotalPixels = 1000;
                  return l;
                }(), "more pixels than allowed", "more than allowed"},
        Hostile{"HundredThousandFrames", [] { return test::ApngStream(4, 4, 100000); }, {}, nullptr, "100000 frames"},
        Hostile{"FramesTimesCanvasTooBig", [] { return test::ApngStream(64, 64, 10); }, Small(), nullptr, "10 frames"},
        Hostile{"FrameOutsideCanvas", FrameOutsideCanvas, {}, nullptr, "outside the canvas"},
        Hostile{"Truncated", [] { return Cut(test::ImageData("anim_rgba.png"), 200); }, {}, nullptr, "more bytes than the stream holds"},
        Hostile{"DamagedCrc", [] { return Damaged(test::ImageData("anim_rgba.png"), 40); }, {}, "png:", "CRC"},
        Hostile{"Empty", [] { return std::vector<uint8_t>{}; }, {}, "not a PNG or JPEG", "not a PNG"},
        Hostile{"HugeJpeg", HugeJpeg, {}, "more than allowed", "not a PNG"}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST(ImageLimitsTest, AHundredThousandFrameAnimationWithinLimitsStillOpensQuickly) {
  // The cap, not the parser, is what refuses it: with room for them, the frames are all read.
  ImageLimits roomy;
  // Both limits are set to exactly what the stream needs, 100000 frames of 4 * 4 pixels, so this
  // also shows that reaching a limit is allowed.
  roomy.MaxFrames = 100000;
  roomy.MaxTotalPixels = 100000ull * 16;
  Expected<ApngDecoder> animated = ApngDecoder::Open(test::ApngStream(4, 4, 100000), roomy);
  ASSERT_TRUE(animated) << animated.Error();
  EXPECT_EQ(animated.Value().FrameCount(), 100000);
}

}  // namespace
}  // namespace sv
