// A run with the same seed, the same inputs and a fixed frame time repeats exactly: the whole game,
// driven into the city and around it twice, ends with the ambulance at the same place to the bit.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  float speed;
};

Pose PlayOnce(uint64_t seed) {
  Random::InitState(seed);
  auto prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs(*prefs);
  ScriptedInput input;
  Input::SetCurrent(&input);
  AudioDeviceSettings audioSettings;
  audioSettings.Headless = true;
  AudioDevice audio(audioSettings);
  AudioMixer mixer;
  SoundSynth synth;
  Pose pose{};
  {
    Scene scene;
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<AudioSystem>(audio);
    EXPECT_TRUE(BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth}).has_value());
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    GameManager::Instance->SetMap(0);
    GameManager::Instance->EnterGame();
    for (int frame = 0; frame < 400; ++frame) {
      // A fixed script: accelerate, then steer right, then brake hard with the wheel turned left.
      if (frame == 80) input.PressKey(KeyCode::W);
      if (frame == 160) input.PressKey(KeyCode::D);
      if (frame == 260)
        input.ReleaseKey(KeyCode::D), input.ReleaseKey(KeyCode::W), input.PressKey(KeyCode::A);
      if (frame == 300) input.PressKey(KeyCode::S);
      scene.Frame(0.02f);
    }
    EXPECT_TRUE(ScreenManager::Instance->IsIngame());
    VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
    pose.position = vehicle.Container->GetTransform().Position();
    pose.rotation = vehicle.Container->GetTransform().Rotation();
    pose.speed = VehicleManager::Instance->GetSpeed();
  }
  Input::SetCurrent(nullptr);
  return pose;
}

TEST(Replay, TheSameSeedAndInputsGiveTheSameDriveToTheBit) {
  const Pose first = PlayOnce(11);
  const Pose second = PlayOnce(11);
  EXPECT_GT((first.position - Vector3{0, 0, 0}).Magnitude(), 5.0f) << "the ambulance really drove";
  EXPECT_EQ(std::memcmp(&first, &second, sizeof(Pose)), 0)
      << "first (" << first.position.x << ", " << first.position.z << ") second (" << second.position.x
      << ", " << second.position.z << ")";
}

}  // namespace
}  // namespace sv
