/*
 * Runs single sources through their controls on a headless device and judges them by the rendered
 * sound and the reported position. Time passes only when a test renders, so positions can be
 * predicted from the lengths asked for. Volume, pitch, looping, pausing, seeking and one-shots are
 * each measured as level, frequency or place in the clip. Many checks render a short stretch first
 * and discard it, because OpenAL ramps gain changes.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using namespace audiotest;

// Opens the device before the mixer, which becomes the default as the first one made, so sources
// without a group follow it. The sources are locals of the test bodies and are gone before these
// members are destroyed.
class AudioSourceTest : public ::testing::Test {
 protected:
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings settings;
    settings.Headless = true;
    settings.SampleRate = kRate;
    return settings;
  }
  AudioDevice device{Headless()};
  AudioMixer mixer;
  std::shared_ptr<AudioClip> tone = SineClip(440.0, 2.0);

  // Level of the next `seconds` of the mix, skipping the first few milliseconds where
  // OpenAL ramps gain changes.
  double NextLevel(double seconds = 0.1) { return Rms(Render(device, seconds).Mid(), 256); }
};

// The expected pitch of the 440 Hz tone is 440 times both factors: 0.5 and 2.0 cancel out to 440,
// while 1.0 and 1.5 give 660.
struct PitchCase {
  float sourcePitch;
  float masterPitch;
  double expectedHz;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << "source pitch " << c.sourcePitch << ", master pitch " << c.masterPitch;
}

// Joins the shared fixture with a parameter, so these cases use the same device, mixer and tone.
class AudioSourcePitch : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitch, PlaybackRateIsSourcePitchTimesMasterPitch) {
  const PitchCase& c = GetParam();
  AudioSource source(tone);
  source.SetPitch(c.sourcePitch);
  ASSERT_TRUE(mixer.SetFloat("MasterPitch", c.masterPitch));
  source.Play();
  const std::vector<float> out = Render(device, 0.2).Mid();
  // Expected values lie 220 Hz apart, so 10 Hz of tolerance cannot confuse two cases.
  EXPECT_NEAR(DominantHz(out, 1024, 4096, 100.0, 2000.0), c.expectedHz, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioSourcePitch,
                         ::testing::Values(PitchCase{1.0f, 1.0f, 440.0}, PitchCase{2.0f, 1.0f, 880.0},
                                           PitchCase{0.5f, 1.0f, 220.0}, PitchCase{0.5f, 2.0f, 440.0},
                                           PitchCase{1.0f, 1.5f, 660.0}));

TEST_F(AudioSourceTest, VolumeScalesTheOutputLinearly) {
  AudioSource source(tone);
  source.SetLoop(true);
  source.Play();
  // The level at full volume, taken as the reference for the ratios below.
  const double full = NextLevel();
  ASSERT_GT(full, 0.1);
  for (float volume : {0.5f, 0.25f, 0.0f}) {
    source.SetVolume(volume);
    Render(device, 0.02);  // let the gain ramp settle
    EXPECT_NEAR(NextLevel() / full, volume, 0.01) << "volume " << volume;
  }
  // Volume is clamped to at most 1, so a source cannot be amplified by it.
  source.SetVolume(3.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
}

// Only changed settings are handed to OpenAL: a setting that goes back to an earlier value, or that
// a 2D source ignores until it turns 3D, must still be heard.
TEST_F(AudioSourceTest, EverySettingReachesTheMixerAfterBackAndForthChanges) {
  AudioSource source(tone);
  source.SetLoop(true);
  source.Play();
  const double full = NextLevel();
  ASSERT_GT(full, 0.1);
  // One change to the source or mixer and what must be heard after it. Steps build on the state
  // left by the earlier ones, so their order is part of the test.
  struct Step {
    const char* name;
    void (*apply)(AudioSource&, AudioMixer&);
    double level;  // relative to full
    int louder;    // -1 left, 0 even, 1 right
  };
  // A level of -1 means it is not checked: in 3D the loudness depends on distance, so those steps
  // are judged by side alone.
  const Step steps[] = {
      {"3D on the right",
       [](AudioSource& s, AudioMixer&) {
         s.SetSpatial(true), s.SetPosition({4, 0, 0});
       },
       -1, 1},
      {"moved left",
       [](AudioSource& s, AudioMixer&) {
         s.SetPosition({-4, 0, 0});
       },
       -1, -1},
      {"back on the right",
       [](AudioSource& s, AudioMixer&) {
         s.SetPosition({4, 0, 0});
       },
       -1, 1},
      {"2D again", [](AudioSource& s, AudioMixer&) { s.SetSpatial(false); }, 1.0, 0},
      {"moved left while 2D",
       [](AudioSource& s, AudioMixer&) {
         // Must make no difference now, since 2D ignores the position, but has to be remembered
         // for the next step, which expects the sound on the left.
         s.SetPosition({-4, 0, 0});
       },
       1.0, 0},
      {"3D where it was moved", [](AudioSource& s, AudioMixer&) { s.SetSpatial(true); }, -1, -1},
      {"2D at half volume", [](AudioSource& s, AudioMixer&) { s.SetSpatial(false), s.SetVolume(0.5f); }, 0.5,
       0},
      {"full volume", [](AudioSource& s, AudioMixer&) { s.SetVolume(1.0f); }, 1.0, 0},
      {"the mixer at -6 dB", [](AudioSource&, AudioMixer& m) { m.SetFloat("MasterVolume", -6.0206f); }, 0.5,
       0},
      {"the mixer at 0 dB", [](AudioSource&, AudioMixer& m) { m.SetFloat("MasterVolume", 0.0f); }, 1.0, 0},
  };
  for (const Step& step : steps) {
    step.apply(source, mixer);
    Render(device, 0.02);  // let the gain ramp settle
    const Stereo out = Render(device, 0.1);
    const double left = Rms(out.left, 256), right = Rms(out.right, 256);
    // A side has to be more than twice as loud to count, so small differences read as even.
    const int louder = left > 2.0 * right ? -1 : right > 2.0 * left ? 1 : 0;
    EXPECT_EQ(louder, step.louder) << step.name << ": left " << left << ", right " << right;
    if (step.level > 0) {
      EXPECT_NEAR(Rms(out.Mid(), 256) / full, step.level, 0.02) << step.name;
    }
  }
}

TEST_F(AudioSourceTest, PauseSilencesAndKeepsThePlaceResumeContinuesFromIt) {
  AudioSource source(tone);
  source.Play();
  Render(device, 0.5);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  const float pausedAt = source.Time();
  EXPECT_NEAR(pausedAt, 0.5f, 0.01f);
  // Also lets half a second of mixing pass, in which the paused position must not move.
  EXPECT_LT(NextLevel(0.5), 1e-4);
  EXPECT_FLOAT_EQ(source.Time(), pausedAt);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(NextLevel(0.25), 0.1);
  // Continues from the paused place, so the half second spent paused is not counted.
  EXPECT_NEAR(source.Time(), pausedAt + 0.25f, 0.01f);
}

TEST_F(AudioSourceTest, StopRewindsAndPlayAlwaysStartsFromTheBeginning) {
  AudioSource source(tone);
  source.Play();
  Render(device, 0.4);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_LT(NextLevel(), 1e-4);
  // Had the source gone on from where it was stopped, the position after this would be 0.5 instead
  // of 0.1.
  source.Play();
  Render(device, 0.1);
  EXPECT_NEAR(source.Time(), 0.1f, 0.01f);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsInsteadOfOverlapping) {
  AudioSource source(tone);
  source.Play();
  const double once = NextLevel(0.3);
  source.Play();
  // Checked before anything is rendered, so it shows that Play itself rewinds a source that is
  // already playing.
  EXPECT_NEAR(source.Time(), 0.0f, 0.001f);
  const double again = NextLevel(0.3);
  EXPECT_NEAR(again / once, 1.0, 0.02);  // two overlapping copies would read about 2
  EXPECT_NEAR(source.Time(), 0.3f, 0.01f);
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAndALoopingOneGoesOn) {
  for (bool loop : {false, true}) {
    // Rendering 0.5 s outlasts the 0.2 s clip: without looping it has ended, and with looping it
    // is in its third pass.
    AudioSource source(SineClip(440.0, 0.2));
    source.SetLoop(loop);
    source.Play();
    Render(device, 0.5);
    EXPECT_EQ(source.IsPlaying(), loop) << "loop " << loop;
    EXPECT_EQ(NextLevel() > 0.1, loop) << "loop " << loop;
    // Stopped so that the looping source is silent before the next one is measured.
    source.Stop();
  }
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSourceSilentAndStillUntilThePitchReturns) {
  AudioSource source(tone);
  source.Play();
  Render(device, 0.3);
  source.SetPitch(0.0f);
  // Read right after the pitch drops to 0; from here on the position must stand still.
  const float heldAt = source.Time();
  Render(device, 0.02);
  EXPECT_EQ(Peak(Render(device, 0.3).Mid()), 0.0f);  // OpenAL's own pitch 0 leaves a small constant
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), heldAt);

  // Negative pitch is clamped, so the getter reports 0 and not the value passed in.
  source.SetPitch(-2.0f);  // reverse play is not supported: held too
  EXPECT_EQ(source.Pitch(), 0.0f);
  source.SetPitch(1.0f);
  EXPECT_GT(NextLevel(0.2), 0.1);
  // Counts only the 0.2 s since the pitch came back, as the time on hold does not advance the
  // clip.
  EXPECT_NEAR(source.Time(), heldAt + 0.2f, 0.01f);
}

TEST_F(AudioSourceTest, PlayWhileHeldStartsOnlyWhenThePitchReturns) {
  AudioSource source(tone);
  source.SetPitch(0.0f);
  source.Play();
  // A held source counts as playing although nothing sounds and its position stays at 0.
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(Peak(Render(device, 0.2).Mid()), 0.0f);
  EXPECT_EQ(source.Time(), 0.0f);
  source.SetPitch(1.0f);
  EXPECT_GT(NextLevel(0.2), 0.1);
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayAndSaysSoOnce) {
  LogCapture log;
  AudioSource source(tone);
  source.SetLoop(true);
  source.Play();
  // Disabling stops the source at once, even though it was looping.
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.PlayOneShot(tone);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(NextLevel(), 1e-4);
  // Play and PlayOneShot were both refused above, but only one line is logged for the two.
  EXPECT_EQ(log.Count("audio: cannot play a disabled audio source"), 1);

  source.SetEnabled(true);
  // Enabling does not stand in for Play here: the test starts the source again itself.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlayTheClipAndStopEndsBoth) {
  AudioSource source(tone);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(SineClip(1000.0, 1.0), 1.0f);
  const std::vector<float> out = Render(device, 0.2).Mid();
  // Measures the mix at both tones. Each must have more than 0.3 of the other's power, so neither
  // the clip nor the one-shot may replace or drown the other.
  const double p440 = PowerAt(out, 1024, 4096, 440.0), p1000 = PowerAt(out, 1024, 4096, 1000.0);
  EXPECT_GT(p1000, 0.3 * p440);
  EXPECT_GT(p440, 0.3 * p1000);
  EXPECT_TRUE(source.IsPlaying());
  // One call has to end the looping clip and the one-shot together.
  source.Stop();
  EXPECT_LT(NextLevel(), 1e-4);
}

TEST_F(AudioSourceTest, OneShotPlaysOnASourceWithNoClipAndFollowsItsVolume) {
  AudioSource source;
  source.SetVolume(0.5f);
  // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25 of the full tone.
  source.PlayOneShot(tone, 0.5f);
  EXPECT_FALSE(source.IsPlaying());  // only the main clip counts
  const double quarter = NextLevel();
  AudioSource reference(tone);
  // Stopped before the reference is measured, otherwise both sources would be in that level.
  source.Stop();
  reference.Play();
  EXPECT_NEAR(quarter / NextLevel(), 0.25, 0.01);
}

TEST_F(AudioSourceTest, SeekingMovesThePlaybackPosition) {
  AudioSource source(tone);
  source.SetTime(1.0f);  // stopped: ignored
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);
  // While playing, the seek takes effect: 0.1 s later the position is 1.5 + 0.1 = 1.6 s.
  source.SetTime(1.5f);
  Render(device, 0.1);
  EXPECT_NEAR(source.Time(), 1.6f, 0.01f);
  source.SetTime(99.0f);  // clamped to the clip
  EXPECT_LE(source.Time(), tone->Length());
}

TEST_F(AudioSourceTest, MissingOrEmptyClipPlaysNothing) {
  // A source without a clip and one with a clip of zero frames behave alike: Play leaves them
  // stopped.
  AudioSource none;
  none.Play();
  EXPECT_FALSE(none.IsPlaying());
  AudioSource empty(AudioClip::Create("empty", 1, kRate, std::vector<float>{}));
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_EQ(Peak(Render(device, 0.05).Mid()), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource source(tone);
  source.Play();
  // Swapping the clip stops playback and does not start the new one, which needs its own Play.
  source.SetClip(SineClip(1000.0, 1.0));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(NextLevel(), 1e-4);
  source.Play();
  // Hearing 1000 Hz and not 440 shows that the new clip has replaced the old one's data.
  EXPECT_NEAR(DominantHz(Render(device, 0.2).Mid(), 1024, 4096, 100.0, 2000.0), 1000.0, 10.0);
}

TEST_F(AudioSourceTest, StereoClipsPlayTheirChannelsAsTheyAre) {
  std::vector<float> samples;
  // Writes interleaved frames, left then right: a 440 Hz sine on the left and silence on the
  // right.
  for (int i = 0; i < Frames(0.5); ++i) {
    samples.push_back(0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate)));
    samples.push_back(0.0f);
  }
  AudioSource source(AudioClip::Create("left only", 2, kRate, std::move(samples)));
  source.Play();
  const Stereo out = Render(device, 0.2);
  EXPECT_GT(Rms(out.left, 256), 0.1);
  // A stereo clip is not mixed down or spread, so what is only on the left must not leak to the
  // right.
  EXPECT_LT(Rms(out.right, 256), 1e-3);
}

}  // namespace
}  // namespace sv
