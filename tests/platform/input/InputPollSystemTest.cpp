/*
 * Checks that a scene with an InputPollSystem starts the input frame before its behaviours'
 * Update, so a press queued between two Scene::Frame calls reads as down in one Update and as held
 * until the release.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"

namespace sv {
namespace {

// Reads the key during Update, where game code reads input.
class KeyWatcher : public Behaviour {
 public:
  int downFrames = 0;
  int heldFrames = 0;

 protected:
  void Update() override {
    if (Input::Current().GetKeyDown(KeyCode::Space)) ++downFrames;
    if (Input::Current().GetKey(KeyCode::Space)) ++heldFrames;
  }
};

TEST(InputPollSystem, APressIsSeenByUpdateOnExactlyOneFrame) {
  ScriptedInput device;
  Input::SetCurrent(&device);
  Scene scene;
  scene.AddSystem<InputPollSystem>();
  auto* watcher = scene.CreateGameObject("Watcher")->AddComponent<KeyWatcher>();
  scene.Frame(0.02f);
  device.PressKey(KeyCode::Space);
  for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
  device.ReleaseKey(KeyCode::Space);
  scene.Frame(0.02f);
  EXPECT_EQ(watcher->downFrames, 1);
  EXPECT_EQ(watcher->heldFrames, 3);
  // Input refers to the local device, so it must let go before the device is destroyed.
  Input::SetCurrent(nullptr);
}

}  // namespace
}  // namespace sv
