// Animated PNGs made by a reference encoder (apngasm, which writes sub-rectangles with offsets and
// picks dispose and blend operations) decode back to the very frames it was given.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/image/ApngDecoder.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/TestPictures.h"

namespace sv {
namespace {

// One animation with what it must decode to. The two lists run in parallel, one delay in seconds
// for each frame, so they must be equally long: the test indexes delays by the position in frames.
struct Reference {
  const char* animation;
  std::vector<std::string> frames;  // apngasm's source frames, in order
  std::vector<double> delays;
};

// Names a failing case by its animation file.
void PrintTo(const Reference& r, std::ostream* out) { *out << r.animation; }

class ApngReferenceTest : public testing::TestWithParam<Reference> {};

// Decodes the frames strictly in order, since a frame may cover only part of the canvas and build
// on those before it, and compares each full canvas with the still picture it was made from.
TEST_P(ApngReferenceTest, FramesMatchTheEncodersSources) {
  const Reference& ref = GetParam();
  Expected<ApngDecoder> decoder = ApngDecoder::Open(test::ImageData(ref.animation));
  ASSERT_TRUE(decoder) << decoder.Error();
  ASSERT_TRUE(decoder.Value().IsAnimated());
  // Fatal on a mismatch, because the loop uses the source list's indices to ask the decoder for
  // frames.
  ASSERT_EQ(decoder.Value().FrameCount(), static_cast<int>(ref.frames.size()));
  for (size_t i = 0; i < ref.frames.size(); ++i) {
    EXPECT_DOUBLE_EQ(decoder.Value().Frame(static_cast<int>(i)).DelaySeconds(), ref.delays[i]);
    Expected<Image> frame = decoder.Value().DecodeNextFrame();
    ASSERT_TRUE(frame) << frame.Error();
    Expected<Image> source = DecodePng(test::ImageData(ref.frames[i]));
    ASSERT_TRUE(source);
    EXPECT_TRUE(test::SamePixels(frame.Value(), source.Value())) << ref.animation << " frame " << i + 1;
  }
  // Past the last frame the decoder reports failure instead of starting over.
  EXPECT_FALSE(decoder.Value().DecodeNextFrame());
}

// The first entry mixes four different delays, so a delay taken from the wrong frame shows up. The
// frames of anim_hidden.png start at hidden_1.png, because its default image is not part of the
// animation.
INSTANTIATE_TEST_SUITE_P(
    Apngasm, ApngReferenceTest,
    testing::Values(
        Reference{"anim_rgba.png", {"rgba_1.png", "rgba_2.png", "rgba_3.png", "rgba_4.png"}, {0.1, 0.25, 0.5, 0.03}},
        Reference{"anim_opaque.png", {"opaque_1.png", "opaque_2.png", "opaque_3.png"}, {0.1, 0.1, 0.1}},
        Reference{"anim_hidden.png", {"hidden_1.png", "hidden_2.png"}, {0.1, 0.1}},
        Reference{"anim_over.png", {"over_1.png", "over_2.png", "over_3.png", "over_4.png"}, {0.1, 0.1, 0.1, 0.1}},
        Reference{"anim_prev.png", {"prev_1.png", "prev_2.png", "prev_3.png", "prev_4.png"}, {0.1, 0.1, 0.1, 0.1}}));

TEST(ApngDecoderTest, AStillPngIsOneFrameShowingItsImage) {
  Expected<std::vector<AnimationFrame>> frames = DecodeAnimation(test::ImageData("reference.png"));
  ASSERT_TRUE(frames) << frames.Error();
  ASSERT_EQ(frames.Value().size(), 1u);
  EXPECT_TRUE(test::SamePixels(frames.Value()[0].Canvas, DecodePng(test::ImageData("reference.png")).Value()));
  EXPECT_FALSE(ApngDecoder::Open(test::ImageData("reference.png")).Value().IsAnimated());
}

// A plain PNG decode gives hidden_0.png, a picture that is absent from the animation's own frame
// list.
TEST(ApngDecoderTest, TheDefaultImageOfAnApngIsWhatStillDecodersShow) {
  Expected<Image> still = DecodePng(test::ImageData("anim_hidden.png"));
  ASSERT_TRUE(still) << still.Error();
  EXPECT_TRUE(test::SamePixels(still.Value(), DecodePng(test::ImageData("hidden_0.png")).Value()));
}

TEST(ApngDecoderTest, AZeroDelayDenominatorCountsAsAHundred) {
  ApngFrameControl control;
  control.DelayNumerator = 7;
  // The denominator has not been set here, and 7/100 gives 0.07 s; with 1000 the same numerator
  // gives 0.007 s.
  EXPECT_DOUBLE_EQ(control.DelaySeconds(), 0.07);
  control.DelayDenominator = 1000;
  EXPECT_DOUBLE_EQ(control.DelaySeconds(), 0.007);
}

}  // namespace
}  // namespace sv
