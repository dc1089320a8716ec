// The flashing siren lights and the fixed world orientation of KeepUpright.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Scene.h"
#include "vehicles/KeepUpright.h"
#include "vehicles/SirenHandler.h"

namespace sv {
namespace {

// Steps a bare scene frame by frame to check flashing lights and a sign that ignores its parent's
// turning. Light is an empty behaviour, since its enabled flag is all the siren tests look at. The
// helper scene adds lights and their three timings while the car is inactive, then activates it,
// so the siren starts with complete lists. From there the tests switch the siren, run frames of
// 0.05 s and compare flags and counters.
class Light : public Behaviour {};

using Timings = std::vector<std::array<float, 3>>;

struct SirenScene {
  Scene scene;
  GameObject* car = scene.CreateGameObject("Car");
  SirenHandler* siren = nullptr;
  std::vector<Light*> lights;

  /// One light per (start, on, wait) in seconds.
  explicit SirenScene(const Timings& timings) {
    car->SetActive(false);
    siren = car->AddComponent<SirenHandler>();
    for (const auto& t : timings) {
      lights.push_back(scene.CreateGameObject("Light", &car->GetTransform())->AddComponent<Light>());
      // Starts dark, so a light seen on later was switched on by the siren.
      lights.back()->SetEnabled(false);
      siren->SirenLights.emplace_back(lights.back());
      siren->SirenTimingsStart.push_back(t[0]);
      siren->SirenTimingsEnd.push_back(t[1]);
      siren->SirenTimingsWait.push_back(t[2]);
    }
    car->SetActive(true);
  }
  void Frames(int n) {
    // The step is fixed because the expected frames below are worked out for 0.05 s.
    for (int i = 0; i < n; ++i) scene.Frame(0.05f);
  }
};

TEST(SirenLights, EachLightRepeatsStartOnWaitOnItsOwn) {
  SirenScene s(Timings{{0.12f, 0.2f, 0.2f}, {0.0f, 0.07f, 0.0f}});
  ASSERT_EQ(s.siren->SirenCounters.size(), 2u);
  s.siren->SetSirenState(true);
  // Frames of 0.05 s. Light 0: on while 0.12 <= counter <= 0.32, back to 0 once the counter has passed
  // 0.52. Light 1: on while counter <= 0.07, back to 0 once past 0.07.
  const struct {
    int frame;
    bool on0, on1;
  } expected[] = {{1, false, true},   {2, false, false}, {3, true, true},  {4, true, true},
                  {5, true, false},   {6, true, true},   {7, false, true}, {8, false, false},
                  {11, false, false}, {12, false, true}, {15, true, true}};
  int frame = 0;
  // Light 1 repeats every three frames. Its counter reads 0.05 in frame 1 (on) and 0.10 in frame 2
  // (off, past 0.07), then a frame goes to the return to 0 (on), so it is dark in frames 2, 5, 8
  // and 11.
  for (const auto& e : expected) {
    // Runs just the frames missing since the last row, for example three between rows 8 and 11.
    s.Frames(e.frame - frame);
    frame = e.frame;
    EXPECT_EQ(s.lights[0]->Enabled(), e.on0) << "frame " << e.frame;
    EXPECT_EQ(s.lights[1]->Enabled(), e.on1) << "frame " << e.frame;
  }
}

TEST(SirenLights, SwitchingOffDarkensAtOnceAndKeepsTheCounters) {
  SirenScene s(Timings{{0.0f, 1.0f, 1.0f}});
  s.siren->SetSirenState(true);
  // Four frames make 0.2 s, well inside the first second, during which the light is on.
  s.Frames(4);
  ASSERT_TRUE(s.lights[0]->Enabled());
  const float counter = s.siren->SirenCounters[0];
  s.siren->SetSirenState(false);
  // Checked with no frame in between, so switching off must itself darken the light and not wait
  // for an update.
  EXPECT_FALSE(s.lights[0]->Enabled());
  s.Frames(4);
  EXPECT_FALSE(s.lights[0]->Enabled());
  // The counter stands still while the siren is off. Going back to 0 takes the separate reset
  // below.
  EXPECT_FLOAT_EQ(s.siren->SirenCounters[0], counter);
  s.siren->CounterReset();
  EXPECT_FLOAT_EQ(s.siren->SirenCounters[0], 0.0f);
}

TEST(KeepUpright, HoldsItsWorldRotationUnderATurningParent) {
  Scene scene;
  GameObject* body = scene.CreateGameObject("Body");
  GameObject* sign = scene.CreateGameObject("Sign", &body->GetTransform());
  sign->SetActive(false);
  auto* keep = sign->AddComponent<KeepUpright>();
  sign->SetActive(true);
  const Quaternion wanted = Quaternion::Euler(0.0f, 180.0f, 90.0f);
  for (float yaw : {10.0f, 95.0f, 260.0f}) {
    body->GetTransform().SetRotation(Quaternion::Euler(15.0f, yaw, -20.0f));
    // The frame lets the component undo the turn just given to the parent.
    scene.Frame(0.02f);
    const Quaternion q = sign->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
    // equal.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, wanted)), 1.0f, 1e-4f) << yaw;
  }
  EXPECT_NEAR(std::fabs(Quaternion::Dot(keep->WantedRot, wanted)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace sv
