/*
 * Raises and lowers the trailer's loader in a running game and checks its progress, sound, button
 * sprite and part angles. The fixture opens a headless audio device, starts towing, and hangs a
 * looping sound and two parts on the trailer while it is being set up. After that the tests toggle
 * the special action, run simulated time and read the progress, which goes from 0 at rest to 1 at
 * the top. The last group repeats the rise for four vehicle ids, with a rate and top angle for
 * each.
 */
#include "TestNames.h"
// The trailer's hydraulic loader: its rate per vehicle, reversing at once when toggled again, the
// sound's pitch while it moves and silence when it rests, the loader button's sprite and the parts.

#include <memory>
#include <vector>

#include "TrailerFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

/// Opened first and closed last, so every source of the scene goes before the device.
struct HeadlessAudio {
  AudioDevice device{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }()};
};

// A quiet sine of 22050 samples at a rate of 22050, so it lasts one second.
std::shared_ptr<const AudioClip> Hum() {
  std::vector<float> samples(22050);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
  return AudioClip::Create("Hydraulic", 1, 22050, std::move(samples));
}

// HeadlessAudio has to stay first in the base list: bases are built in that order and destroyed in
// reverse, which is what keeps the device alive until the scene is gone.
class Loader : public HeadlessAudio, public TrailerGame {
 protected:
  AudioSourceComponent* sound = nullptr;
  UISprite* button = nullptr;
  std::vector<Transform*> parts;

  // The button is assigned before towing starts. Sound and parts are made in the callback because
  // they need the trailer object as their parent.
  void StartLoader(int id) {
    button = game.scene.CreateGameObject("LoaderButton")->AddComponent<UISprite>();
    vehicles->SpecialActionButton = button;
    StartTowing(id, [&] {
      GameObject* trailer = &Trailer().GetGameObject();
      GameObject* pump = game.scene.CreateGameObject("Pump", &trailer->GetTransform());
      sound = pump->AddComponent<AudioSourceComponent>(Hum());
      // A stroke outlasts the clip, four seconds at a rate of 0.25, so without the loop the source
      // would fall silent halfway.
      sound->Source().SetLoop(true);
      Trailer().HydraulicSound = sound;
      for (const char* name : {"Bed", "Arm"}) {
        // The creation order fixes the indexes used below: parts[0] is the bed, parts[1] the arm.
        parts.push_back(&game.scene.CreateGameObject(name, &trailer->GetTransform())->GetTransform());
        Trailer().SpecialParts.emplace_back(parts.back());
      }
    });
  }
  float Progress() { return Trailer().SpecialProgress; }
  // Asks both the trailer's own flag and the audio source, so a flag that no longer matches the
  // real sound is noticed.
  bool Sounding() { return Trailer().IsHydraulicPlaying && sound->Source().IsPlaying(); }
  // Compares rotations by the angle between them in degrees, because different Euler triples can
  // describe the same rotation.
  static float Off(const Transform* part, Vector3 euler) {
    return Quaternion::Angle(part->LocalRotation(), Quaternion::Euler(euler));
  }
};

TEST_F(Loader, TogglingTwiceQuicklyReversesAtOnceAndSwitchesThePitch) {
  StartLoader(2);
  vehicles->ToggleSpecialAction();
  EXPECT_EQ(button->SpriteName(), "RaiseLoader");
  Frames(10);
  const float raised = Progress();
  EXPECT_NEAR(raised, 0.5f * 10 * kStep, 1e-4f);
  EXPECT_TRUE(Sounding());
  EXPECT_FLOAT_EQ(sound->Source().Pitch(), 1.1f);

  vehicles->ToggleSpecialAction();
  EXPECT_EQ(button->SpriteName(), "LowerLoader");
  Frames(1);
  // One frame after the second toggle the progress must already be falling, although the upward
  // stroke was far from finished.
  EXPECT_LT(Progress(), raised);
  EXPECT_TRUE(Sounding());
  EXPECT_FLOAT_EQ(sound->Source().Pitch(), 0.9f);

  Seconds(1.0f);  // back down and resting
  // Compared exactly: the progress has to land on 0 and not merely near it.
  EXPECT_EQ(Progress(), 0.0f);
  EXPECT_FALSE(Trailer().IsHydraulicPlaying);
  EXPECT_FALSE(sound->Source().IsPlaying());
}

TEST_F(Loader, FullStrokeStopsAtTheTopWithThePartsAtTheirEndAngles) {
  StartLoader(2);
  vehicles->ToggleSpecialAction();
  Seconds(1.0f);
  // Each angle is the resting angle plus stroke times progress. Near progress 0.5 the bed is at
  // -90 + 5.25 = -84.75 degrees and the arm at -90 + 22.5 = -67.5.
  EXPECT_LT(Off(parts[0], {-90.0f + 10.5f * Progress(), 180.0f, 180.0f}), 0.05f);
  EXPECT_LT(Off(parts[1], {-90.0f + 45.0f * Progress(), 0.0f, 0.0f}), 0.05f);
  // Makes 2.5 s in total, past the 2 s that a full stroke takes at 0.5 per second.
  Seconds(1.5f);
  EXPECT_EQ(Progress(), 1.0f);
  EXPECT_FALSE(Sounding());
  EXPECT_LT(Off(parts[0], {-79.5f, 180.0f, 180.0f}), 0.05f);
  EXPECT_LT(Off(parts[1], {-45.0f, 0.0f, 0.0f}), 0.05f);
}

struct LoaderCase {
  int id;
  float rate;       // stroke per second
  Vector3 partTop;  // local Euler angles of the first part at the top
};

class LoaderPerVehicle : public Loader, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LoaderPerVehicle, RisesAtTheVehiclesRate) {
  const LoaderCase c = GetParam();
  StartLoader(c.id);
  vehicles->ToggleSpecialAction();
  Frames(20);
  EXPECT_NEAR(Progress(), std::min(c.rate * 20 * kStep, 1.0f), 1e-4f);
  // Long enough for the slowest vehicle, which needs 4 s at 0.25 per second.
  Seconds(5.0f);
  EXPECT_EQ(Progress(), 1.0f);
  EXPECT_LT(Off(parts[0], c.partTop), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rates, LoaderPerVehicle,
                         ::testing::Values(LoaderCase{0, 0.25f, {12.0f, 180.0f, 180.0f}},
                                           LoaderCase{1, 0.75f, {-47.5f, 180.0f, 0.0f}},
                                           LoaderCase{2, 0.5f, {-79.5f, 180.0f, 180.0f}},
                                           LoaderCase{3, 0.75f, {30.0f, 180.0f, 180.0f}}),
                         [](const auto& i) { return sv::test::ParamName("Vehicle", i.param.id); });

}  // namespace
}  // namespace sv::test
