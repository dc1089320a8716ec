/*
 * Checks the heart rate monitor from its health input to what is seen and heard: the rate label,
 * the scrolling trace and its colour, the beeps, and the alarm and flatline loops. MonitorScene
 * adds a monitor panel to the shared test scene. A test shows the panel first, then sets health,
 * then runs frames so that the monitor takes the value up. The order matters because becoming
 * active puts health back to full and rolls a new rate factor. Sound is judged both by the state
 * of the source and by the level of the rendered mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MedicalTestScene.h"
#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "platform/audio/AudioTestUtil.h"
#include "platform/core/Random.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

struct MonitorScene : MedicalTestScene {
  HeartRateMonitorPanel view = HeartRateMonitorPanel::Build(*rootObject, synth, &mixer);
  HeartRateMonitor* monitor = view.monitor;

  /// Shows the monitor (as a job starts) with the rate factor pinned to 1.3.
  void Show() {
    // Activation rolls the factor at random, so the pinned value has to be written after it. The
    // other way round it would be overwritten and the expected rates would not hold.
    view.container->SetActive(true);
    monitor->randMaxHeartRateMulti = 1.3f;
  }
  void Hide() { view.container->SetActive(false); }
  AudioSource& Source() { return monitor->audioSource->Source(); }
  /// Level of the next tenth of a second of the mix.
  double Level() { return audiotest::Rms(audiotest::Render(device, 0.1).Mid()); }
  // Uses the magnitude, so a downward spike counts as much as an upward one. Zero means the whole
  // trace is flat.
  float LargestSample() const {
    float most = 0.0f;
    for (const Vector3& p : monitor->points) most = std::max(most, std::fabs(p.y));
    return most;
  }
};

struct RateCase {
  float health;
  float bpm;  // displayed, with the factor 1.3
  const char* label;
  float gradientAt;  // 1 - health, clamped
};

class MonitorRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(MonitorRate, RateAndColourFollowHealth) {
  const RateCase& c = GetParam();
  MonitorScene t;
  t.Show();
  t.monitor->health = c.health;
  t.Frames(1);
  EXPECT_NEAR(t.monitor->GetBPM(false), c.bpm, 0.01f);
  EXPECT_EQ(t.monitor->BpmLabelText(), c.label);
  const Color expected = t.monitor->gradient.Evaluate(c.gradientAt);
  EXPECT_EQ(t.monitor->lineRenderer->StartColor(), expected);
  EXPECT_EQ(t.monitor->lineRenderer->EndColor(), expected);
}

INSTANTIATE_TEST_SUITE_P(Health, MonitorRate,
                         ::testing::Values(RateCase{1.0f, 42.9f, "43\n[sup]BPM[/sup]", 0.0f},
                                           RateCase{0.55f, 120.12f, "121\n[sup]BPM[/sup]", 0.45f},
                                           RateCase{0.35f, 154.44f, "155\n[sup]BPM[/sup]", 0.65f},
                                           RateCase{0.01f, 212.79f, "213\n[sup]BPM[/sup]", 0.99f},
                                           RateCase{0.0f, 0.0f, "0\n[sup]BPM[/sup]", 1.0f}));

TEST(HeartRateMonitor, TheTraceColourRunsFromGreenThroughYellowToRed) {
  MonitorScene t;
  const Color fresh = t.monitor->gradient.Evaluate(0.0f);
  const Color dying = t.monitor->gradient.Evaluate(1.0f);
  EXPECT_GT(fresh.g, 0.9f);
  EXPECT_LT(fresh.r, 0.5f);
  EXPECT_GT(dying.r, 0.8f);
  EXPECT_LT(dying.g, 0.2f);
  // High red together with high green is what makes the middle yellow.
  const Color middle = t.monitor->gradient.Evaluate(0.45f);
  EXPECT_GT(middle.r, 0.9f);
  EXPECT_GT(middle.g, 0.8f);
}

TEST(HeartRateMonitor, AtZeroTheLineIsFlatTheToneLoopsAndNothingBeeps) {
  MonitorScene t;
  t.Show();
  t.monitor->health = 0.0f;
  t.Frames(150);  // 3 s
  EXPECT_EQ(t.LargestSample(), 0.0f);
  EXPECT_EQ(t.monitor->GetBPM(true), 0.0f);
  // The beat timer has to stand still as well. If it kept running, beeps would sound over the
  // tone.
  EXPECT_FLOAT_EQ(t.monitor->timeSinceLastBeatSfx, 0.0f);
  EXPECT_TRUE(t.monitor->playingFlatline);
  EXPECT_TRUE(t.Source().IsPlaying());
  EXPECT_TRUE(t.Source().Loop());
  EXPECT_EQ(t.Source().Clip(), t.monitor->flatlineAudioClip);
  EXPECT_GT(t.Level(), 0.05);
  // The line the interface draws is the trace.
  EXPECT_EQ(t.monitor->lineRenderer->Positions(), t.monitor->points);
}

struct LoopCase {
  float health;
  bool emergency, flatline;
};

class MonitorLoops : public ::testing::TestWithParam<LoopCase> {};

// The limit is inclusive: 0.35 sounds the alarm and 0.3501 does not. At zero and below, the
// flatline tone takes the alarm's place, so the two flags are not set together in these cases.
TEST_P(MonitorLoops, TheAlarmLoopsFromPoint35Down) {
  MonitorScene t;
  t.Show();
  t.monitor->health = GetParam().health;
  t.Frames(5);
  EXPECT_EQ(t.monitor->playingEmergency, GetParam().emergency);
  EXPECT_EQ(t.monitor->playingFlatline, GetParam().flatline);
  const bool looping = GetParam().emergency || GetParam().flatline;
  EXPECT_EQ(t.Source().IsPlaying(), looping);
  if (GetParam().emergency) {
    EXPECT_EQ(t.Source().Clip(), t.monitor->lowHpEmergencyAudioClip);
  }
  // Recovery silences any loop.
  t.monitor->health = 0.8f;
  t.Frames(1);
  EXPECT_FALSE(t.monitor->playingEmergency || t.monitor->playingFlatline);
  EXPECT_FALSE(t.Source().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Health, MonitorLoops,
                         ::testing::Values(LoopCase{0.35f, true, false}, LoopCase{0.3501f, false, false},
                                           LoopCase{0.1f, true, false}, LoopCase{0.0f, false, true},
                                           LoopCase{-0.2f, false, true}));

TEST(HeartRateMonitor, AtFullHealthItBeepsEvery1_4Seconds) {
  MonitorScene t;
  t.Show();
  std::vector<float> beeps;
  float previous = 0.0f;
  for (int frame = 1; frame <= 400; ++frame) {  // 8 s
    t.Frames(1);
    // The timer falls only when a beat restarts it, so a drop from one frame to the next marks a
    // beep.
    if (t.monitor->timeSinceLastBeatSfx < previous)
      beeps.push_back(static_cast<float>(frame) * MonitorScene::Dt);
    previous = t.monitor->timeSinceLastBeatSfx;
  }
  // A beat lasts 60 / 42.9 = 1.399 s, so 8 s hold five whole beats and part of a sixth. The
  // tolerance below widens by one frame per beep, from 0.03 s to 0.11 s, because a beat is noticed
  // only on a frame and the lateness can add up.
  ASSERT_EQ(beeps.size(), 5u);
  for (size_t i = 0; i < beeps.size(); ++i)
    EXPECT_NEAR(beeps[i], 60.0f / 42.9f * static_cast<float>(i + 1), MonitorScene::Dt * (i + 1.5f));
}

TEST(HeartRateMonitor, SpikesShrinkWithHealth) {
  struct Case {
    float health, amplitude;
  };
  // Health 0.6 lies halfway between 0.2 and 1.0, and its amplitude of 3.5 halfway between 2 and 5.
  for (const Case c : {Case{1.0f, 5.0f}, Case{0.2f, 2.0f}, Case{0.6f, 3.5f}}) {
    MonitorScene t;
    t.Show();
    t.monitor->health = c.health;
    t.Frames(1);
    float most = 0.0f;
    // Samples the curve directly instead of the trace, whose points could miss the tip of a spike.
    // The fine step is there to come within 0.01 of the true peak.
    for (float time = 0.0f; time < 2.0f; time += 0.0005f)
      most = std::max(most, std::fabs(t.monitor->GetTargetYPos(time)));
    EXPECT_NEAR(most, c.amplitude, 0.01f) << c.health;
  }
}

TEST(HeartRateMonitor, ASpikeIsFollowedByAFlatStretch) {
  MonitorScene t;
  t.Show();
  t.Frames(250);  // 5 s at full health: several spikes, each then 0.4 s flat
  EXPECT_GT(t.LargestSample(), 4.0f);
  EXPECT_LE(t.LargestSample(), 5.0f);
  int flatRuns = 0, run = 0;
  for (const Vector3& p : t.monitor->points) {
    if (p.y == 0.0f) {
      ++run;
    } else {
      // A flat run is counted only when a sample off zero ends it, so one still open at the end of
      // the trace is left out. Fewer than four zeros do not count, which rules out a brief
      // crossing of the zero line.
      if (run >= 4) ++flatRuns;
      run = 0;
    }
  }
  EXPECT_GE(flatRuns, 2);
}

TEST(HeartRateMonitor, ALongFrameTakesOneSampleAndTheTraceScrolls) {
  MonitorScene t;
  t.Show();
  t.monitor->health = 0.5f;
  t.Frames(30);
  const std::vector<Vector3> before = t.monitor->points;
  const float waiting = t.monitor->timer;
  t.Frames(1, 0.3f);
  ASSERT_EQ(t.monitor->points.size(), 100u);
  // A long frame uses up one interval and leaves the rest in the timer, instead of taking several
  // samples to catch up.
  EXPECT_NEAR(t.monitor->timer, waiting + 0.3f - t.monitor->updateInterval, 1e-4f);
  for (size_t i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(t.monitor->points[i].x, -50.0f + static_cast<float>(i));
  // The x positions stay fixed from -50 to 49 and only the heights move along by one. The newest
  // sample enters at index 0 and the oldest drops off the far end.
  for (size_t i = 1; i < 100; ++i) EXPECT_FLOAT_EQ(t.monitor->points[i].y, before[i - 1].y);
}

TEST(HeartRateMonitor, ShowingAgainRestartsFlatAndRollsANewRate) {
  MonitorScene t;
  // A fixed seed makes the roll repeatable, so the check that the factor differs from the pinned
  // 1.3 cannot fail by chance.
  Random::InitState(7);
  t.Show();
  t.monitor->health = 0.5f;
  t.Frames(150);
  ASSERT_GT(t.LargestSample(), 1.0f);
  t.Hide();
  t.Frames(1);
  // Activates the container directly, since Show would pin the factor again and hide the new roll.
  // No frame runs before the checks, so the reset has to happen on activation itself.
  t.view.container->SetActive(true);
  EXPECT_EQ(t.monitor->health, 1.0f);
  EXPECT_EQ(t.LargestSample(), 0.0f);
  EXPECT_EQ(t.monitor->lineRenderer->Positions(), t.monitor->points);
  EXPECT_GE(t.monitor->randMaxHeartRateMulti, 1.2f);
  EXPECT_LE(t.monitor->randMaxHeartRateMulti, 1.4f);
  EXPECT_NE(t.monitor->randMaxHeartRateMulti, 1.3f);
  EXPECT_FALSE(t.Source().IsPlaying());
}

// Silence is measured in the mix while the source goes on playing, so the tone is back as soon as
// sound is allowed again. After each change of a setting the test calls UpdateSoundState to have
// the monitor apply it.
TEST(HeartRateMonitor, MutingSilencesTheSoundsWithoutStoppingThem) {
  MonitorScene t;
  t.Show();
  EXPECT_TRUE(t.view.muteButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(t.view.muteButton->SpriteName(), "audio");
  t.monitor->health = 0.0f;
  t.Frames(5);
  ASSERT_GT(t.Level(), 0.05);

  // The mute button: flip the setting, then let the monitor follow.
  t.save->PlayerSettings.HeartrateSoundEnabled = false;
  HeartRateMonitor::instance->UpdateSoundState();
  t.Frames(2);
  EXPECT_EQ(t.view.muteButton->SpriteName(), "mute-sound");
  EXPECT_TRUE(t.Source().IsPlaying());
  EXPECT_LT(t.Level(), 0.001);

  // The monitor's own setting goes back on, so the silence now comes from the general sound
  // setting alone. In that state the mute button is hidden.
  t.save->PlayerSettings.HeartrateSoundEnabled = true;
  t.save->PlayerSettings.SoundEnabled = false;
  t.monitor->UpdateSoundState();
  t.Frames(2);
  EXPECT_FALSE(t.view.muteButton->GetGameObject().ActiveSelf());
  EXPECT_LT(t.Level(), 0.001);

  t.save->PlayerSettings.SoundEnabled = true;
  t.monitor->UpdateSoundState();
  t.Frames(2);
  EXPECT_GT(t.Level(), 0.05);
}

// The first monitor to become active keeps the instance, and a later one does not replace it. When
// the first is destroyed the instance becomes null, even though the second is still there.
TEST(HeartRateMonitor, TheFirstMonitorIsTheInstance) {
  MonitorScene t;
  EXPECT_EQ(HeartRateMonitor::instance, nullptr);  // a hidden monitor is not yet made
  t.Show();
  EXPECT_EQ(HeartRateMonitor::instance, t.monitor);
  HeartRateMonitorPanel second = HeartRateMonitorPanel::Build(*t.rootObject, t.synth, &t.mixer);
  second.container->SetActive(true);
  EXPECT_EQ(HeartRateMonitor::instance, t.monitor);
  t.scene.Destroy(t.view.container);
  t.Frames(1);
  EXPECT_EQ(HeartRateMonitor::instance, nullptr);
}

}  // namespace
}  // namespace sv::test
