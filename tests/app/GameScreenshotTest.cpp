// The game started headless into the city and drawn by the software renderer: the frame must show a
// scene — sky, road and HUD — not a blank or single-colour picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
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
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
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

}  // namespace
}  // namespace sv
