#pragma once
// The whole game built from the shipped content, silent and headless, over an in-memory store that a
// test may fill before the build; keys come from a script and buttons are clicked as the player would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {

class PlayedWorld : public ::testing::Test {
 protected:
  using ScreenType = ScreenManager::ScreenType;
  using BT = ButtonHandler::ButtonType;
  static constexpr float Dt = 0.02f;

  PlayedWorld() {
    Input::SetCurrent(&input);
    scene.AddSystem<InputPollSystem>();
  }
  ~PlayedWorld() override { Input::SetCurrent(nullptr); }

  /// Builds the game with `services`; the store may be filled first.
  void Build() {
    world = BuildGame(scene, DefaultContentDirectory(), services);
    ASSERT_TRUE(world.has_value());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  /// The shown button with that action, or null.
  ButtonHandler* Button(BT action) const {
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
      if (button->ButtonActionType == action) return button;
    return nullptr;
  }
  /// Clicks the shown button with that action; false when none is shown.
  bool Click(BT action) {
    ButtonHandler* button = Button(action);
    if (button) button->OnClick();
    return button != nullptr;
  }
  bool Topmost(ScreenType screen) const { return ScreenManager::Instance->IsScreenTopmost(screen); }
  /// From the menu's first map button until the HUD is up.
  void EnterCity() {
    Frames(2);
    ASSERT_TRUE(Click(BT::StartGameMap1));
    for (int i = 0; i < 200 && !Topmost(ScreenType::Ingame); ++i) Frames(1);
    ASSERT_TRUE(Topmost(ScreenType::Ingame));
  }
  VehicleManager& Vehicles() const { return *VehicleManager::Instance; }
  GameManager& Game() const { return *GameManager::Instance; }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  Scene scene;
  GameServices services;
  std::optional<GameWorld> world;
};

}  // namespace sv::test
