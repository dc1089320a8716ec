// The synthesised radio call of a job prompt.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/RadioCall.h"
#include "platform/audio/SynthTools.h"

namespace sv::test {
namespace {

// The middle of the three lengths compared below, longer than "Go now." and shorter than the 200
// repeated words.
const std::string kCall =
    "[FF3333]Car crash[-] on Cathedral Avenue!\n[c][333333]A driver is hurt and bleeding. Go now.";

double Seconds(const std::vector<float>& samples) {
  return static_cast<double>(samples.size()) / synth::kSampleRate;
}

// Sums the squares without dividing by the length, so results compare fairly only between buffers
// of equal length, as the filtered copies below are.
double Energy(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float x : samples) sum += double(x) * x;
  return sum;
}

TEST(RadioCall, TheSameJobAlwaysSoundsTheSameAndAnotherSeedDifferently) {
  const std::vector<float> a = RadioCallSamples(7, kCall);
  EXPECT_EQ(a, RadioCallSamples(7, kCall));
  EXPECT_NE(a, RadioCallSamples(8, kCall));
}

TEST(RadioCall, ALongerCallTalksLongerUpToALimit) {
  std::string rambling;
  // 200 times 10 characters makes 2000, far more text than a real prompt, so the result must stay
  // under 5.5 s by the limit and not by chance.
  for (int i = 0; i < 200; ++i) rambling += "ambulance ";
  const double shortCall = Seconds(RadioCallSamples(1, "Go now."));
  const double call = Seconds(RadioCallSamples(1, kCall));
  const double longest = Seconds(RadioCallSamples(1, rambling));
  EXPECT_LT(shortCall, call);
  EXPECT_LT(call, longest);
  EXPECT_LT(longest, 5.5);
  EXPECT_GT(shortCall, 0.6);  // the squelch and the tones come whatever is said
}

TEST(RadioCall, ItStaysInARadiosNarrowBandAndStartsAndEndsSilent) {
  std::vector<float> samples = RadioCallSamples(3, kCall);
  float peak = 0.0f;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  // The lower bound matters too: a silent buffer would pass the ceiling and both end checks.
  EXPECT_LE(peak, 0.8f + 1e-4f);
  EXPECT_GT(peak, 0.5f);
  EXPECT_NEAR(samples.front(), 0.0f, 1e-3f);
  EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);
  const double all = Energy(samples);
  // The filter works in place, so each band starts from its own copy of the call.
  std::vector<float> high = samples;
  synth::Filter(high, synth::Biquad::HighPass(7000.0));
  std::vector<float> low = samples;
  synth::Filter(low, synth::Biquad::LowPass(150.0));
  EXPECT_LT(Energy(high) / all, 0.05);
  EXPECT_LT(Energy(low) / all, 0.05);
}

}  // namespace
}  // namespace sv::test
