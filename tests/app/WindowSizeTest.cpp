// The windowed loop reads the window's own events before each frame, so the interface (and the touch
// and drag conversions that go through it) works with the size the window really has from the very
// first frame, not with the size it was asked for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "OffscreenWindow.h"
#include "app/GameLoop.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRoot.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

/// Notes the interface's screen size as the game's own components see it in their first update.
class ScreenSizeProbe : public Behaviour {
 public:
  Vector2 seen;
  bool done = false;

 protected:
  void Update() override {
    if (done) return;
    if (const UIRoot* root = GetScene().FindObjectOfType<UIRoot>()) seen = root->ScreenSize();
    done = true;
  }
};

TEST(WindowSize, TheFirstFrameSeesTheSizeTheWindowHasNotTheOneAskedFor) {
  auto device = OffscreenWindow();
  ASSERT_NE(device, nullptr);
  // The window manager gives the window another size than the one asked for.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 400, 300);

  auto prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs(*prefs);
  ScriptedInput input;
  Input::SetCurrent(&input);
  {
    Scene scene;
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<Renderer>(*device, scene);
    ASSERT_TRUE(BuildGame(scene, DefaultContentDirectory()).has_value());
    auto* probe = scene.CreateGameObject("Probe")->AddComponent<ScreenSizeProbe>();
    AppOptions options;
    options.frames = 1;
    EXPECT_EQ(RunWindowed(scene, *device, options), 0);
    ASSERT_TRUE(probe->done);
    EXPECT_EQ(probe->seen.x, 400.0f);
    EXPECT_EQ(probe->seen.y, 300.0f);
  }
  Input::SetCurrent(nullptr);
}

}  // namespace
}  // namespace sv::test
