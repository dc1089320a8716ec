#pragma once
// The whole game built from the shipped content and played the way a new player plays it: keys and the
// mouse go through SDL's own event queue into the real SDL device, a pad through SDL's virtual joystick.
// Frames are 1/60 s, as the game asks for.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/SdlInputHarness.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {

class NewPlayerGame : public ::testing::Test {
 protected:
  using ScreenType = ScreenManager::ScreenType;
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit NewPlayerGame(int width = 1280, int height = 720)
      : sdl(width, height), width(width), height(height) {
    Input::SetCurrent(&sdl.Device());
  }
  ~NewPlayerGame() override {
    scene.reset();
    Input::SetCurrent(nullptr);
    SystemToast::SetPresenter(nullptr);
  }
  /// What the player's machine had stored before this run; called before the game is built.
  virtual void PrepareStore() {}
  /// The mixer and synth the game is built with; none by default (silent, and no heart-rate monitor).
  virtual GameServices Services() { return {}; }
  void SetUp() override {
    ASSERT_TRUE(sdl.IsReady());
    PrepareStore();
    scene = std::make_unique<Scene>();  // after the store is prepared: a scene owns the engine's clock
    scene->AddSystem<InputPollSystem>();
    auto built = BuildGame(*scene, DefaultContentDirectory(), Services());
    ASSERT_TRUE(built.has_value());
    world = *built;
    world.Root->SetScreenSize(static_cast<float>(width), static_cast<float>(height));
    Frames(2);  // the menu comes up on the second frame
    ASSERT_TRUE(Topmost(ScreenType::Menu));
  }
  /// Into the first map with a click on its button, until the HUD is up and running.
  void EnterWithTheMouse() {
    Click("Menu/PlayButton");
    ASSERT_TRUE(FramesUntil([this] { return InTheCity(); }));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(kFrame);
  }
  /// Runs frames until `done` holds, at most `limit`; whether it came to hold.
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  /// A key tapped as `xdotool key` taps it, then a few frames for it to land.
  void Tap(KeyCode key, int framesAfter = 3) {
    sdl.TapKey(key);
    Frames(framesAfter);
  }
  void TapPad(PadButton button, int framesAfter = 3) {
    sdl.TapPadButton(button);
    Frames(framesAfter);
  }
  void ClickAt(Vector2 at, int framesAfter = 3) {
    sdl.MouseMove(at);
    sdl.Click(at);
    Frames(framesAfter);
  }
  /// Clicks the middle of the widget at `path` (below the UI root); it must be showing.
  void Click(const std::string& path, int framesAfter = 3) {
    UIWidget* widget = Widget(path);
    ASSERT_NE(widget, nullptr) << path;
    ASSERT_TRUE(widget->GetGameObject().ActiveInHierarchy()) << path;
    ClickAt(widget->ScreenRect().Center(), framesAfter);
  }

  GameObject* Find(const std::string& path) const {
    Transform* t = world.Root->GetGameObject().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  UIWidget* Widget(const std::string& path) const {
    GameObject* go = Find(path);
    return go ? go->GetComponent<UIWidget>() : nullptr;
  }
  std::string Text(const std::string& path) const {
    GameObject* go = Find(path);
    UILabel* label = go ? go->GetComponent<UILabel>() : nullptr;
    return label ? std::string(label->Text()) : std::string("<no label at ") + path + ">";
  }
  bool Showing(const std::string& path) const {
    GameObject* go = Find(path);
    return go && go->ActiveInHierarchy();
  }
  static bool Topmost(ScreenType type) { return ScreenManager::Instance->IsScreenTopmost(type); }
  static bool DialogOpen() { return MessagePopupManager::Instance->IsOpen(); }
  static GameManager& Game() { return *GameManager::Instance; }
  bool InTheCity() { return Topmost(ScreenType::Ingame) && !DialogOpen() && !Game().IsPaused(); }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  SdlInputHarness sdl;
  int width;
  int height;
  std::unique_ptr<Scene> scene;
  GameWorld world;
};

}  // namespace sv::test
