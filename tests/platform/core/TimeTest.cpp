/*
 * Checks how frame time becomes fixed steps and how the scaled, real and level clocks advance.
 * StepCounter counts callbacks while Frame is fed chosen durations. The expected totals rest on
 * the clocks, frame count and time scale starting afresh with each new Scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace sv {
namespace {

class StepCounter : public Behaviour {
 public:
  int fixed = 0;
  int updates = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // Kept from inside the callback, because DeltaTime means the fixed step only there.
    fixedDelta = Time::DeltaTime();
  }
  void Update() override { ++updates; }
};

struct FixedCase {
  float frameTime;
  int frames;
  int expectedFixedSteps;
};

// Lets googletest describe a failing case in words.
void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.frames << " frames of " << c.frameTime << " s";
}

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, FixedStepsFollowScaledTimeAtTwoHundredthsOfASecond) {
  const FixedCase c = GetParam();
  Scene scene;
  auto* s = scene.CreateGameObject("S")->AddComponent<StepCounter>();
  for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameTime);
  EXPECT_EQ(s->fixed, c.expectedFixedSteps);
  // Update runs once per frame, however many fixed steps the frame holds.
  EXPECT_EQ(s->updates, c.frames);
  if (s->fixed > 0) {
    EXPECT_FLOAT_EQ(s->fixedDelta, 0.02f) << "DeltaTime inside FixedUpdate is the fixed step";
  }
}

// The first four cases each add up to one second, hence 50 steps of 0.02 s. In the last, a third
// of a second holds 16 whole steps, 0.32 s.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{0.02f, 50, 50}, FixedCase{0.01f, 100, 50},
                                           FixedCase{1.0f / 60.0f, 60, 50}, FixedCase{0.05f, 20, 50},
                                           FixedCase{2.0f, 1, 16}));  // clamped to a third of a second

TEST(Time, ScaleZeroFreezesGameTimeButNotRealTime) {
  Scene scene;
  auto* s = scene.CreateGameObject("S")->AddComponent<StepCounter>();
  scene.Frame(0.02f);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  EXPECT_EQ(s->fixed, 1);
  EXPECT_NEAR(Time::GameTime(), 0.02, 1e-6);
  // Eleven frames of 0.02 s, the ten frozen ones included.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.22, 1e-6);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
  EXPECT_EQ(Time::FrameCount(), 11);
}

TEST(Time, LevelLoadRestartsTimeSinceLevelLoad) {
  Scene scene;
  for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
  scene.MarkLevelLoaded();
  scene.Frame(0.1f);
  // The 0.5 s before the mark is left out.
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.1, 1e-6);
}

}  // namespace
}  // namespace sv
