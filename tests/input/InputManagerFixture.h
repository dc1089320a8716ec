#pragma once
// A small headless scene with one input manager that reads a scripted device, and what the player and
// the game flow see of it, recorded so tests can read it back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UILabel.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"

namespace sv::testing {

inline constexpr float kFrame = 0.02f;

/// The frame loop's input poll: the installed device takes this frame's events.
class InputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

/// The button table the game ships with.
inline const std::vector<ButtonMapping>& ShippedButtonMap() {
  static const ButtonMapLoad load = LoadButtonMapFile(SV_CONTENT_DIR "/ButtonMap.json");
  EXPECT_TRUE(load.Ok()) << load.Error;
  return load.Map;
}

/// What the player and the game flow see of the input manager: the toasts and dialogs it shows, the
/// HUD switches it asks for (its ControllerActiveChanged events) and the in-game screen a pad's answer
/// brings up. A small real screen stack and dialog stand in the scene; the state is the scene's own.
class GameSide {
 public:
  GameSide() {
    SystemToast::SetPresenter([this](std::string_view text) { toasts.emplace_back(text); });
  }
  ~GameSide() { SystemToast::SetPresenter(nullptr); }
  GameSide(const GameSide&) = delete;
  GameSide& operator=(const GameSide&) = delete;

  /// Puts the screens and the dialog into `scene` and listens to `manager`.
  void Attach(Scene& scene, InputManager& manager) {
    this->scene = &scene;
    GameObject* side = scene.CreateGameObject("GameSide");
    side->SetActive(false);
    screens = side->AddComponent<ScreenManager>();
    for (int i = 0; i < 10; ++i) {
      GameObject* screen = scene.CreateGameObject("Screen" + std::to_string(i), &side->GetTransform());
      screen->SetActive(false);
      screens->ScreenObj.emplace_back(screen);
    }
    popups = side->AddComponent<MessagePopupManager>();
    popups->TitleLabel = scene.CreateGameObject("Title", &side->GetTransform())->AddComponent<UILabel>();
    popups->BodyLabel = scene.CreateGameObject("Body", &side->GetTransform())->AddComponent<UILabel>();
    popups->MessageShown.Add(
        [this] { shownPopups.emplace_back(popups->TitleLabel->Text(), popups->BodyLabel->Text()); });
    manager.ControllerActiveChanged.Add([this](bool pad) { ++(pad ? controllerLayouts : touchLayouts); });
    side->SetActive(true);
  }

  void SetTelevision(bool television) { GameState::For(*scene).IsAndroidTVBuild = television; }
  void ShowControlSelect() { screens->SetScreen(ScreenManager::ScreenType::ControlSelect, true); }
  void ShowIngame() { screens->SetScreen(ScreenManager::ScreenType::Ingame, true); }
  bool IngameShown() const { return screens->IsIngame(); }
  const std::vector<std::pair<std::string, std::string>>& Popups() const { return shownPopups; }

  int controllerLayouts = 0;
  int touchLayouts = 0;
  std::vector<std::string> toasts;

 private:
  Scene* scene = nullptr;
  ScreenManager* screens = nullptr;
  MessagePopupManager* popups = nullptr;
  std::vector<std::pair<std::string, std::string>> shownPopups;
};

class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    manager = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
    manager->ButtonMap = ShippedButtonMap();
    game.Attach(scene, *manager);
  }
  ~InputManagerTest() override { Input::SetCurrent(nullptr); }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) scene.Frame(kFrame);
  }
  /// Names the connected devices and runs a frame so the manager sees them.
  void Connect(std::vector<std::string> names) {
    device.SetJoystickNames(std::move(names));
    Frame();
  }

  ScriptedInput device;
  GameSide game;
  Scene scene;
  InputManager* manager = nullptr;
};

/// A one-control table entry that reads the same source in every column, to be overridden per column.
inline ButtonMapping KeyControl(std::string name, KeyCode key) {
  ButtonMapping m;
  m.RefName = std::move(name);
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    m.TypeOf(static_cast<ButtonMapColumn>(c)) = InputType::Key;
    m.KeysOf(static_cast<ButtonMapColumn>(c)) = {MappedKey::Keyboard(key)};
  }
  m.Resolve();
  return m;
}

inline ButtonMapping AxisControl(std::string name, std::vector<std::string> axes) {
  ButtonMapping m;
  m.RefName = std::move(name);
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    m.TypeOf(static_cast<ButtonMapColumn>(c)) = InputType::Axis;
    m.AxesOf(static_cast<ButtonMapColumn>(c)) = axes;
  }
  m.Resolve();
  return m;
}

}  // namespace sv::testing
