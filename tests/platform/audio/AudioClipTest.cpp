/*
 * Builds clips from float and 16-bit samples and checks what is refused, what is repaired and how
 * the data reads back. A bad shape gives a null clip, while samples that are not numbers are
 * replaced and the clip is kept. Pending clips take a loader instead of data and must run it once,
 * at the first use that needs samples. Log lines are counted by a capture made before the clip, so
 * that it sees the message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

// One combination that Create must refuse. Each row breaks a single rule: three channels come with
// 6 samples, which are two whole frames, so only the channel count can be at fault.
struct BadShape {
  const char* label;
  int channels;
  int rate;
  std::size_t samples;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.label; }

class AudioClipBadShape : public ::testing::TestWithParam<BadShape> {};

TEST_P(AudioClipBadShape, IsRefusedWithOneLine) {
  const BadShape& c = GetParam();
  LogCapture log;
  auto clip = AudioClip::Create("bad", c.channels, c.rate, std::vector<float>(c.samples, 0.1f));
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(log.Count("audio: clip \"bad\""), 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AudioClipBadShape,
                         ::testing::Values(BadShape{"no channels", 0, 44100, 4},
                                           BadShape{"three channels", 3, 44100, 6},
                                           BadShape{"rate too low", 1, 500, 4},
                                           BadShape{"rate too high", 1, 400000, 4},
                                           BadShape{"half a stereo frame", 2, 44100, 5}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "rate too low" becomes "rate_too_low".
                           std::string name = info.param.label;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST(AudioClip, SixteenBitStereoReadsBackPerChannelAsFloats) {
  // Samples are interleaved: left is 16384, 0, -16384 and right is -32768, 8192, 32767, which
  // makes three frames. Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below
  // 1.
  auto clip =
      AudioClip::Create("pcm", 2, 22050, std::vector<std::int16_t>{16384, -32768, 0, 8192, -16384, 32767});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples(), 3);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Format(), AudioClip::SampleFormat::Int16);
  EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 22050.0f);
  EXPECT_EQ(clip->GetChannel(0), (std::vector<float>{0.5f, 0.0f, -0.5f}));
  EXPECT_EQ(clip->GetChannel(1), (std::vector<float>{-1.0f, 0.25f, 32767.0f / 32768.0f}));
  EXPECT_EQ(clip->GetData().size(), 6u);
}

TEST(AudioClip, SamplesThatAreNotNumbersBecomeSilenceWithOneLine) {
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto clip = AudioClip::Create("broken", 1, 44100, std::vector<float>{0.25f, nan, inf, -0.5f});
  ASSERT_NE(clip, nullptr);
  // The bad samples are zeroed in place, not removed, so the later ones keep their position in
  // time.
  EXPECT_EQ(clip->GetData(), (std::vector<float>{0.25f, 0.0f, 0.0f, -0.5f}));
  EXPECT_EQ(log.Count("audio: clip \"broken\" has 2 samples that are not numbers"), 1);
}

TEST(AudioClip, EmptyClipIsValidAndHasNoLength) {
  auto clip = AudioClip::Create("empty", 1, 44100, std::vector<float>{});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples(), 0);
  EXPECT_EQ(clip->Length(), 0.0f);
}

TEST(AudioClip, APendingClipFetchesItsSamplesOnceWhenFirstNeeded) {
  struct Case {
    const char* use;
    float (*read)(const AudioClip&);
  };
  // Each read is scaled to give 4 for the eight values below: 4 frames, 4 / 1000 s times 1000, 8
  // values / 2, and 4 values in one channel.
  const Case cases[] = {
      {"its frame count", [](const AudioClip& c) { return static_cast<float>(c.Samples()); }},
      {"its length", [](const AudioClip& c) { return c.Length() * 1000.0f; }},
      {"its data", [](const AudioClip& c) { return static_cast<float>(c.GetData().size()) / 2.0f; }},
      {"a channel", [](const AudioClip& c) { return static_cast<float>(c.GetChannel(1).size()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    int calls = 0;
    auto clip = AudioClip::CreatePending("later", 2, 1000, [&calls] {
      ++calls;
      return std::vector<std::int16_t>{16384, -16384, 0, 8192, 1, 2, 3, 4};
    });
    ASSERT_NE(clip, nullptr);
    // Channel count and rate are known up front, so asking for them must not run the loader.
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 1000);
    EXPECT_EQ(calls, 0) << "made at once";
    EXPECT_FLOAT_EQ(c.read(*clip), 4.0f);
    // A second read after the first use: the count must still be 1, so the fetched samples were
    // kept.
    EXPECT_EQ(clip->GetChannel(0), (std::vector<float>{0.5f, 0.0f, 1 / 32768.0f, 3 / 32768.0f}));
    EXPECT_EQ(calls, 1);
  }
}

TEST(AudioClip, APendingClipWhoseSamplesDoNotFitIsEmptyWithOneLine) {
  LogCapture log;
  // Three values cannot fill stereo frames, but that shows only once the loader runs. The clip
  // therefore exists and turns out empty when Samples() asks.
  auto clip = AudioClip::CreatePending("odd", 2, 44100, [] { return std::vector<std::int16_t>{1, 2, 3}; });
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples(), 0);
  EXPECT_EQ(log.Count("audio: clip \"odd\""), 1);
}

}  // namespace
}  // namespace sv
