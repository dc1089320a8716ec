/*
 * Checks the mixer's two exposed parameters, volume in decibels and pitch, by their effect on
 * rendered sound and playback position. Sources reach a mixer either by being assigned to it or
 * through the default mixer, so the order in which mixers are made matters in these tests. The
 * rest covers clamping and refusal of values, and what happens to the default and to assigned
 * sources when a mixer is destroyed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using namespace audiotest;

// Settings for a device that mixes into memory, so the tests can measure the result.
AudioDeviceSettings Headless() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  settings.SampleRate = kRate;
  return settings;
}

// A volume in decibels and the factor it must give, 10^(dB / 20): -20 dB gives 0.1 and 6.0206 dB
// gives 2. From -80 dB down the factor is 0, not the 0.0001 of the formula.
struct VolumeCase {
  float decibels;
  double expectedGain;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.decibels << " dB"; }

class MasterVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MasterVolume, ScalesEverySourceRoutedThroughTheMixer) {
  const VolumeCase& c = GetParam();
  AudioDevice device(Headless());
  AudioMixer mixer("Main");
  // The low amplitude leaves headroom: at +6 dB the peak is about 0.4, so clipping cannot spoil
  // the ratio.
  auto clip = SineClip(440.0, 1.0, 0.2f);
  AudioSource routed(clip);
  routed.SetMixerGroup(&mixer);
  AudioSource byDefault(clip);  // the first mixer made is the default one
  routed.Play();
  // Level at 0 dB, against which the later ones are divided.
  const double unity = Rms(Render(device, 0.1).Mid(), 256);
  routed.Stop();
  ASSERT_GT(unity, 0.05);

  ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.decibels));
  // The sources play one after the other, since together their levels would add up.
  for (AudioSource* source : {&routed, &byDefault}) {
    source->Play();
    const std::vector<float> out = Render(device, 0.1).Mid();
    if (c.expectedGain == 0.0) {
      EXPECT_EQ(Peak(out, 256), 0.0f) << c.decibels << " dB must be silence";
    } else {
      // The fixed 1e-4 matters at -60 dB, where 1% of the expected 0.001 would leave almost no
      // tolerance.
      EXPECT_NEAR(Rms(out, 256) / unity, c.expectedGain, 0.01 * c.expectedGain + 1e-4) << c.decibels << " dB";
    }
    source->Stop();
  }
}

INSTANTIATE_TEST_SUITE_P(Decibels, MasterVolume,
                         ::testing::Values(VolumeCase{0.0f, 1.0}, VolumeCase{-6.0206f, 0.5},
                                           VolumeCase{-20.0f, 0.1}, VolumeCase{-60.0f, 0.001},
                                           VolumeCase{-80.0f, 0.0}, VolumeCase{-300.0f, 0.0},
                                           VolumeCase{6.0206f, 2.0}));

TEST(AudioMixer, MuteAndUnmuteTakeEffectOnPlayingSources) {
  AudioDevice device(Headless());
  AudioMixer mixer;
  AudioSource source(SineClip(440.0, 2.0));
  source.Play();
  mixer.SetFloat("MasterVolume", -80.0f);
  // Thrown away: the gain ramps down during this stretch, and the next check demands exact zero.
  Render(device, 0.02);
  EXPECT_EQ(Peak(Render(device, 0.2).Mid()), 0.0f);
  EXPECT_TRUE(source.IsPlaying());  // muted, not stopped
  mixer.SetFloat("MasterVolume", 0.0f);
  EXPECT_GT(Rms(Render(device, 0.1).Mid(), 256), 0.1);
}

TEST(AudioMixer, MasterPitchZeroHoldsOnlyItsOwnSourcesAndOneReleasesThemWhereTheyWere) {
  AudioDevice device(Headless());
  AudioMixer main("Main");
  AudioMixer other("Other");
  auto clip = SineClip(440.0, 2.0);
  // effect gets no group and so follows the default mixer, which is main because it was made
  // first.
  AudioSource effect(clip), music(clip), engine(clip);
  music.SetMixerGroup(&main);
  engine.SetMixerGroup(&other);
  for (AudioSource* s : {&effect, &music, &engine}) s->Play();
  Render(device, 0.3);

  main.SetFloat("MasterPitch", 0.0f);  // the game paused
  // All three sources started together, so one position serves as the reference for each.
  const float heldAt = music.Time();
  Render(device, 0.5);
  EXPECT_FLOAT_EQ(effect.Time(), heldAt);
  EXPECT_FLOAT_EQ(music.Time(), heldAt);
  // Only engine has moved on, by the 0.5 s just rendered, as its mixer's pitch was not touched.
  EXPECT_NEAR(engine.Time(), heldAt + 0.5f, 0.01f);
  EXPECT_TRUE(effect.IsPlaying());
  // With engine gone only the held sources are left, and they must add nothing to the mix.
  engine.Stop();
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);

  main.SetFloat("MasterPitch", 1.0f);
  Render(device, 0.2);
  // Counted from heldAt: the 0.5 s spent on hold must not be made up.
  EXPECT_NEAR(effect.Time(), heldAt + 0.2f, 0.01f);
  EXPECT_NEAR(music.Time(), heldAt + 0.2f, 0.01f);
}

TEST(AudioMixer, ParametersReadBackClampedAndUnknownOnesAreRefused) {
  LogCapture log;
  AudioMixer mixer("Main");
  // A value no parameter has, so the checks below show that GetFloat really writes it.
  float value = 123.0f;
  ASSERT_TRUE(mixer.GetFloat("MasterVolume", value));
  EXPECT_EQ(value, 0.0f);
  ASSERT_TRUE(mixer.GetFloat("MasterPitch", value));
  EXPECT_EQ(value, 1.0f);

  // Out of range is not an error: the call succeeds and stores the nearest limit. At -80 dB the
  // gain is exactly 0.
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -150.0f));
  mixer.GetFloat("MasterVolume", value);
  EXPECT_EQ(value, -80.0f);
  EXPECT_EQ(mixer.Gain(), 0.0f);
  EXPECT_TRUE(mixer.SetFloat("MasterPitch", -1.0f));
  mixer.GetFloat("MasterPitch", value);
  EXPECT_EQ(value, 0.0f);

  // A NaN is refused, unlike a value out of range, and leaves the stored -80 in place.
  EXPECT_FALSE(mixer.SetFloat("MasterVolume", std::numeric_limits<float>::quiet_NaN()));
  mixer.GetFloat("MasterVolume", value);
  EXPECT_EQ(value, -80.0f);
  EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
  EXPECT_FALSE(mixer.GetFloat("Volume", value));
  // Both the failed set and the failed get used this name, yet it is reported once.
  EXPECT_EQ(log.Count("audio: mixer \"Main\" has no exposed parameter \"Volume\""), 1);
}

TEST(AudioMixer, DefaultIsTheFirstMixerAndPassesOnWhenItGoes) {
  auto first = std::make_unique<AudioMixer>("First");
  AudioMixer second("Second");
  EXPECT_EQ(AudioMixer::Default(), first.get());
  AudioMixer::SetDefault(&second);
  EXPECT_EQ(AudioMixer::Default(), &second);
  // Makes first the default again, so that destroying it has to hand the role on to second.
  AudioMixer::SetDefault(first.get());
  first.reset();
  EXPECT_EQ(AudioMixer::Default(), &second);
}

TEST(AudioMixer, SourceOutlivingItsMixerFallsBackToTheDefault) {
  AudioDevice device(Headless());
  // Made before the muted mixer and therefore the default that the source falls back to.
  AudioMixer main("Main");
  AudioSource source(SineClip(440.0, 1.0));
  {
    AudioMixer muted("Muted");
    muted.SetFloat("MasterVolume", -80.0f);
    source.SetMixerGroup(&muted);
    source.Play();
    EXPECT_EQ(Peak(Render(device, 0.05).Mid(), 256), 0.0f);
  }
  // Destroying a mixer clears the pointer in the sources assigned to it; otherwise the source
  // would be left with a dangling one.
  EXPECT_EQ(source.MixerGroup(), nullptr);
  Render(device, 0.02);
  EXPECT_GT(Rms(Render(device, 0.1).Mid(), 256), 0.1);
}

}  // namespace
}  // namespace sv
