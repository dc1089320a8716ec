// The game started headless into the city and drawn by the software renderer: the frame must show a
// scene — sky, road and HUD — not a blank or single-colour picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

struct Rgb {
  int r, g, b;
};

class GameScreenshot : public ::testing::Test {
 protected:
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  AudioDevice audio{Headless()};
  AudioMixer mixer;
  SoundSynth synth;
  std::unique_ptr<RenderDevice> device;
  std::vector<uint8_t> pixels;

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

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * device->Width() + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Mean colour of a rectangle given in fractions of the frame (y from the top).
  Rgb Mean(float x0, float y0, float x1, float y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = static_cast<int>(y0 * device->Height()); y < static_cast<int>(y1 * device->Height()); ++y)
      for (int x = static_cast<int>(x0 * device->Width()); x < static_cast<int>(x1 * device->Width()); ++x) {
        const Rgb c = At(x, y);
        r += c.r, g += c.g, b += c.b, ++n;
      }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }
  /// Mean difference per channel of two frames, 0..255.
  static double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
  }
  /// The game built into `scene`, in map `map` with the HUD up.
  std::optional<GameWorld> EnterCity(Scene& scene, int map) {
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<AudioSystem>(audio);
    scene.AddSystem<Renderer>(*device, scene).SetPresentEnabled(false);
    std::optional<GameWorld> world =
        BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    if (!world) return world;
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    GameManager::Instance->SetMap(map);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 150 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(0.02f);
    return world;
  }
  static int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
};

TEST_F(GameScreenshot, EnteringTheCityShowsSkyRoadAndTheHud) {
  Scene scene;
  scene.AddSystem<InputPollSystem>();
  scene.AddSystem<AudioSystem>(audio);
  scene.AddSystem<Renderer>(*device, scene).SetPresentEnabled(false);
  ASSERT_TRUE(BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth}).has_value());
  for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  for (int i = 0; i < 150 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(0.02f);
  ASSERT_TRUE(ScreenManager::Instance->IsIngame());
  for (int i = 0; i < 30; ++i) scene.Frame(0.02f);  // the chase camera settles behind the vehicle
  pixels = device->ReadPixels();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(device->Width()) * device->Height() * 4);

  const Rgb sky = Mean(0.45f, 0.02f, 0.55f, 0.10f);
  const Rgb road = Mean(0.40f, 0.88f, 0.60f, 0.98f);
  EXPECT_GT(sky.b, sky.r) << "the sky is blue";
  EXPECT_GT(Distance(sky, road), 120) << "sky and road differ";

  // Not a single colour: many distinct colours across the frame.
  std::vector<bool> seen(1 << 12);
  int distinct = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const int key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
    if (!seen[key]) seen[key] = true, ++distinct;
  }
  EXPECT_GT(distinct, 40);

  // The HUD's speed label (top left) has text pixels that stand out from the panel behind it.
  int bright = 0;
  for (int y = 0; y < device->Height() / 10; ++y)
    for (int x = 0; x < device->Width() / 6; ++x) {
      const Rgb c = At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
    }
  EXPECT_GT(bright, 20) << "the speed label's text is drawn";
}

TEST_F(GameScreenshot, DrivingOverTheEdgeOfTheWrappingMapShowsNoJump) {
  Scene scene;
  const std::optional<GameWorld> world = EnterCity(scene, 0);
  ASSERT_TRUE(world.has_value());
  ASSERT_TRUE(ScreenManager::Instance->IsIngame());
  VehicleData& vehicle = world->Vehicles->GetActiveVehicle();
  // On Marsh Road short of the east edge (x = 2248), heading east at town speed.
  vehicle.Container->GetTransform().SetPosition({2212.0f, 0.8f, -2.0f});
  vehicle.Container->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  PhysicsWorld::For(scene).SyncTransforms();
  vehicle.SelfRigidbody->SetVelocity({12.0f, 0.0f, 0.0f});
  input.PressKey(KeyCode::W);
  std::vector<uint8_t> before, last;
  double calmest = 1e9;  // the smallest change between two frames on this side of the edge
  bool wrapped = false;
  for (int i = 0; i < 200 && !wrapped; ++i) {
    scene.Frame(0.02f);
    const float x = vehicle.Container->GetTransform().Position().x;
    wrapped = x < 0.0f;
    if (x < 2236.0f && !wrapped) continue;  // the chase camera settles first
    pixels = device->ReadPixels();
    if (!last.empty() && !wrapped) calmest = std::min(calmest, MeanDifference(last, pixels));
    before = std::move(last);
    last = pixels;
  }
  input.ReleaseKey(KeyCode::W);
  ASSERT_TRUE(wrapped) << "the vehicle reached the edge";
  ASSERT_FALSE(before.empty());
  const double across = MeanDifference(before, last);
  if (across > 3.0) {
    PngWriter::Write("wrap_before.png", device->Width(), device->Height(), before);
    PngWriter::Write("wrap_after.png", device->Width(), device->Height(), last);
  }
  // The frame after the wrap follows the one before it as any frame follows the last.
  EXPECT_LT(across, std::max(3.0, 2.0 * calmest)) << "calmest step before the edge " << calmest;
}

TEST_F(GameScreenshot, OnFootTheWalkingCameraDrawsTheArmsAndTheToolInHand) {
  Scene scene;
  ASSERT_TRUE(EnterCity(scene, 0).has_value());
  ASSERT_TRUE(ScreenManager::Instance->IsIngame());
  GameManager::Instance->SetVehicleMode(false);
  ASSERT_FALSE(GameManager::Instance->IsInVehicleMode());
  // Pixels below the horizon in the frame's lower part, where the arms hang: the paramedic's warm brown
  // skin, and the med kit's red, both in the arms' own shade.
  const auto count = [&](auto&& is) {
    pixels = device->ReadPixels();
    int n = 0;
    for (int y = device->Height() * 3 / 5; y < device->Height(); ++y)
      for (int x = 0; x < device->Width(); ++x) n += is(At(x, y)) ? 1 : 0;
    return n;
  };
  const auto skin = [](Rgb c) { return c.r > c.g + 10 && c.g > c.b + 4 && c.r > 50 && c.r < 200; };
  const auto kitRed = [](Rgb c) { return c.r > 55 && c.r > 4 * c.g && c.r > 4 * c.b; };
  for (int i = 0; i < 30; ++i) scene.Frame(0.02f);
  const int bareHands = count(skin);
  const int redBefore = count(kitRed);
  EXPECT_GT(bareHands, device->Width() * device->Height() / 200) << "the arms are drawn";
  GameManager::Instance->SelectToolByType(FPSToolType::MED_KIT);
  for (int i = 0; i < 30; ++i) scene.Frame(0.02f);
  EXPECT_GT(count(kitRed), redBefore + device->Width() * device->Height() / 400) << "the med kit is in hand";
}

}  // namespace
}  // namespace sv
