/*
 * Follows a fire's sound from dark to lit, weakened, put out and lit again, then measures the
 * samples of the loop it plays. The first test reaches the AudioSource through the
 * FireBurningSound on the fire's own object and steps frames after each change, since the sound is
 * checked only once the scene has run. The second needs no fire: it takes the clip straight from
 * SoundSynth.
 */
#include "FireFixture.h"
#include "fire/FireBurningSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"

namespace sv::test {
namespace {

class FireBurningSoundTest : public FireFixture {
 protected:
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings settings;
    settings.Headless = true;
    return settings;
  }
  AudioDevice device{Headless()};
};

TEST_F(FireBurningSoundTest, AFireCracklesAsLoudAsItBurnsAndFallsSilentWhenOut) {
  // Difficulty 1 makes health and share of full strength the same number, so a health of 0.25
  // below must give a quarter of MaxVolume.
  FireLocationSpec spec{"fire/Test Street", {{"fire/Test Street/1", {0, 0, 0}, 1.0f, 2.0f}}};
  FireGroupHandler* group = BuildFireLocation(scene, spec, effects, SoundSynth::Make("FireBurningLoop"));
  FireHandler* fire = Fire(group);
  auto* sound = fire->GetGameObject().GetComponent<FireBurningSound>();
  ASSERT_NE(sound, nullptr);
  AudioSource& source = sound->Source->Source();
  EXPECT_TRUE(source.Loop());
  EXPECT_TRUE(source.IsSpatial());
  EXPECT_FALSE(source.IsPlaying()) << "a dark location is silent";

  group->SpawnFires();
  Frames(2);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Volume(), sound->MaxVolume, 1e-6f);
  fire->FireHealth = 0.25f;
  Frames(1);
  EXPECT_NEAR(source.Volume(), 0.25f * sound->MaxVolume, 1e-6f);
  fire->ExtinguishFire();
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());

  // Reset for its next job, lit again: it burns and is heard again.
  group->GetGameObject().SetActive(false);
  group->SpawnFires();
  Frames(1);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(FireBurningSoundTest, TheBurningLoopIsNoiseWithSharpCrackles) {
  std::shared_ptr<AudioClip> clip = SoundSynth::Make("FireBurningLoop");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(SoundSynth::IsLoop("FireBurningLoop"));
  const std::vector<float> x = clip->GetData();
  // Level in 5 ms windows: the crackles stand far above the roar around them.
  const size_t window = 220;
  std::vector<double> levels;
  // A last stretch shorter than a window is dropped, which keeps the inner loop inside the
  // samples.
  for (size_t at = 0; at + window <= x.size(); at += window) {
    double sum = 0.0;
    for (size_t i = at; i < at + window; ++i) sum += double(x[i]) * x[i];
    levels.push_back(std::sqrt(sum / window));
  }
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // The median stands for the roar, because a few loud windows would pull a mean up.
  const double median = sorted[sorted.size() / 2];
  int loud = 0;
  for (double level : levels) loud += level > 2.5 * median;
  EXPECT_GT(median, 0.02) << "the roar never stops";
  EXPECT_GE(loud, 20) << "crackles";
  // The bound grows with the clip: 400 windows would allow 20 to 99 loud ones.
  EXPECT_LT(loud, static_cast<int>(levels.size()) / 4) << "but not all the time";
}

}  // namespace
}  // namespace sv::test
