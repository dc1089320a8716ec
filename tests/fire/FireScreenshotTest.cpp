// A fire job drawn by the software renderer: the fire engine parked on Wellington Way by the burning
// building, first with the fires alone, then with its monitor spraying them. The frames must show
// the flames (bright orange), and then the water's stream, which the fires alone do not.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "fire/FireGroupHandler.h"
#include "fire/FireHose.h"
#include "fire/FireMissionManager.h"
#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

class FireScreenshotTest : public ::testing::Test {
 protected:
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }
  void SetUp() override {
    RenderDevice::Settings settings;
    settings.headless = true;
    settings.width = 640;
    settings.height = 360;
    device = RenderDevice::Create(settings);
    ASSERT_NE(device, nullptr) << "no headless OpenGL context";
    Input::SetCurrent(&input);
  }
  void TearDown() override { Input::SetCurrent(nullptr); }

  /// Pixels of the 3D view (the HUD's strips at the top and bottom left out) that `match`.
  template <class F>
  int Count(const std::vector<uint8_t>& pixels, F match) const {
    int n = 0;
    for (int y = device->Height() / 6; y < device->Height() * 5 / 6; ++y)
      for (int x = 0; x < device->Width(); ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * device->Width() + x) * 4];
        n += match(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
  static bool Flame(int r, int g, int b) { return r > 220 && g > 90 && g < 210 && b < 120; }
  static bool Water(int r, int g, int b) { return b > 200 && g > 180 && r > 150 && r < 235 && b > r + 12; }
  void Save(const char* name) const {
    device->Screenshot((std::filesystem::path(::testing::TempDir()) / name).string());
  }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  AudioDevice audio{Headless()};
  AudioMixer mixer;
  SoundSynth synth;
  std::unique_ptr<RenderDevice> device;
};

TEST_F(FireScreenshotTest, TheFlamesAndTheStreamAreDrawn) {
  Scene scene;
  scene.AddSystem<InputPollSystem>();
  scene.AddSystem<AudioSystem>(audio);
  scene.AddSystem<Renderer>(*device, scene).SetPresentEnabled(false);
  ASSERT_TRUE(BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth}).has_value());
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  };
  frames(3);
  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  for (int i = 0; i < 150 && !ScreenManager::Instance->IsIngame(); ++i) frames(1);
  VehicleManager& vehicles = *VehicleManager::Instance;
  for (size_t i = 0; i < vehicles.Vehicles.size(); ++i)
    if (vehicles.Vehicles[i].BikeName == "Fire Engine") vehicles.OnVehicleChanged(static_cast<int>(i), true);
  FireMissionManager& fire = *FireMissionManager::Instance;
  FireGroupHandler* location = nullptr;
  for (int i = 0; i < 100 && !location; ++i) {
    fire.PromptMission();
    FireGroupHandler* called = fire.FireGroups[static_cast<size_t>(fire.LastPromptedMissionId)].Get();
    if (called->GetGameObject().Name() == "fire/Wellington Way")
      location = called;
    else
      fire.DeclineMission();
  }
  ASSERT_NE(location, nullptr);
  fire.AcceptMission();
  // Stopped short of the building, facing north up the street, the fires ahead on the right.
  vehicles.GetActiveVehicle().Container->GetTransform().SetPositionAndRotation({0.0f, 0.6f, 868.0f},
                                                                              Quaternion::Identity());
  frames(120);
  const std::vector<uint8_t> burning = device->ReadPixels();
  Save("fire_burning.png");
  const int flames = Count(burning, Flame);
  EXPECT_GT(flames, 150) << "the fires' flames are on screen";

  FireHose& hose = *vehicles.GetActiveVehicle().Container->GetComponent<FireHose>();
  Vector3 from, along;
  hose.Nozzle(from, along);
  const Vector3 to = location->MedianPosition + Vector3(0.0f, 1.0f, 0.0f) - from;
  const float d = std::hypot(to.x, to.z), v = 18.0f, g = 9.81f;
  hose.AimYaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
  hose.AimPitch =
      std::atan((v * v - std::sqrt(v * v * v * v - g * (g * d * d + 2.0f * to.y * v * v))) / (g * d)) * Mathf::Rad2Deg;
  hose.SetWaterOn(true);
  frames(60);
  ASSERT_TRUE(hose.IsSpraying());
  const std::vector<uint8_t> spraying = device->ReadPixels();
  Save("fire_spraying.png");
  EXPECT_GT(Count(spraying, Water), Count(burning, Water) + 150) << "the stream is on screen";
  EXPECT_GT(Count(spraying, Flame), 0) << "still burning a second in";
}

}  // namespace
}  // namespace sv::test
