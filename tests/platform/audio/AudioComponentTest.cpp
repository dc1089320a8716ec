/*
 * Tests audio as part of a scene, with sources and listeners attached to game objects. Some tests
 * switch objects and components on and off and drive the source directly. The others add the audio
 * system and step the scene, since a frame is what carries object poses to the device and moves
 * playback on. The results are judged from the source's state and from sound rendered by a
 * headless device.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace sv {
namespace {

using namespace audiotest;

// Members are destroyed in reverse order, so the scene and the sources in it go before the device
// they play on.
class AudioComponentTest : public ::testing::Test {
 protected:
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings settings;
    settings.Headless = true;
    settings.SampleRate = kRate;
    return settings;
  }
  AudioDevice device{Headless()};
  Scene scene;
  std::shared_ptr<AudioClip> tone = SineClip(440.0, 2.0);
};

TEST_F(AudioComponentTest, SourceIsSilencedWhileItsObjectIsInactive) {
  GameObject* siren = scene.CreateGameObject("Siren");
  auto* component = siren->AddComponent<AudioSourceComponent>(tone);
  AudioSource& source = component->Source();
  source.SetLoop(true);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());

  siren->SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  // Play on an inactive object must not start the source, and the mix has to be exactly zero, not
  // just quiet.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Peak(Render(device, 0.05).Mid()), 0.0f);

  siren->SetActive(true);
  // The object is active again and only the component is off: either switch alone is enough to
  // block Play.
  component->SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  component->SetEnabled(true);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioComponentTest, AddedToAnInactiveObjectItWaitsToBeEnabled) {
  GameObject* holder = scene.CreateGameObject("Holder");
  holder->SetActive(false);
  // The object is already inactive here and is not switched off afterwards, so the source has to
  // pick up the disabled state as it is added.
  auto* component = holder->AddComponent<AudioSourceComponent>(tone);
  component->Source().Play();
  EXPECT_FALSE(component->Source().IsPlaying());
  holder->SetActive(true);
  component->Source().Play();
  EXPECT_TRUE(component->Source().IsPlaying());
}

TEST_F(AudioComponentTest, SourcesAreHeardFromTheirObjectsByTheListenerObject) {
  scene.AddSystem<AudioSystem>(device);
  GameObject* camera = scene.CreateGameObject("Camera");
  camera->AddComponent<AudioListenerComponent>();
  GameObject* car = scene.CreateGameObject("Car");
  auto* engine = car->AddComponent<AudioSourceComponent>(tone);
  engine->Source().SetSpatial(true);
  engine->Source().SetLoop(true);
  engine->Source().Play();

  // The car waits on the camera's left; the camera turns to face it, then turns its back to it.
  struct Step {
    Vector3 carAt;
    float cameraYaw;
    int louder;  // -1 left, 0 even, 1 right
  };
  // The car stays at -x. Yaw 0 looks along +z and has it on the left, yaw -90 looks straight at
  // it, and yaw 180 swaps the sides.
  for (const Step& step : {Step{Vector3(-8, 0, 0), 0.0f, -1}, Step{Vector3(-8, 0, 0), -90.0f, 0},
                           Step{Vector3(-8, 0, 0), 180.0f, 1}}) {
    car->GetTransform().SetPosition(step.carAt);
    camera->GetTransform().SetEulerAngles(Vector3(0, step.cameraYaw, 0));
    // Render comes after the frame, because the new poses reach the mix through it.
    scene.Frame(0.02f);
    const Stereo out = Render(device, 0.1);
    const double left = Rms(out.left, 256), right = Rms(out.right, 256);
    // A side counts as louder only at more than twice the level of the other.
    const int louder = left > 2.0 * right ? -1 : right > 2.0 * left ? 1 : 0;
    EXPECT_EQ(louder, step.louder) << "yaw " << step.cameraYaw << ": left " << left << ", right " << right;
    // "Even" would also accept a ratio of 1.9, so the facing case is held to 5%.
    if (step.louder == 0) {
      EXPECT_NEAR(left / right, 1.0, 0.05) << "yaw " << step.cameraYaw;
    }
  }
}

TEST_F(AudioComponentTest, PlaybackKeepsPaceWithTheFrameClock) {
  scene.AddSystem<AudioSystem>(device);
  GameObject* beeper = scene.CreateGameObject("Beeper");
  auto* component = beeper->AddComponent<AudioSourceComponent>(SineClip(1000.0, 0.3));
  component->Source().Play();
  // Ten frames of 0.02 s play 0.2 s of the 0.3 s clip. The next ten bring the clock to 0.4 s, past
  // its end.
  for (int frame = 0; frame < 10; ++frame) scene.Frame(0.02f);
  EXPECT_TRUE(component->Source().IsPlaying());
  EXPECT_NEAR(component->Source().Time(), 0.2f, 0.01f);
  for (int frame = 0; frame < 10; ++frame) scene.Frame(0.02f);
  EXPECT_FALSE(component->Source().IsPlaying());
}

}  // namespace
}  // namespace sv
