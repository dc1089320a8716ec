#pragma once
// A small headless scene with one input manager that reads a scripted device; the links record what the
// manager asked of the game so tests can read it back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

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

struct GameSide {
  bool isTelevision = false;
  bool controlSelectShowing = false;
  int controllerLayouts = 0;
  int touchLayouts = 0;
  int ingameShown = 0;
  std::vector<std::string> toasts;
  std::vector<std::pair<std::string, std::string>> popups;
  std::vector<std::pair<std::string, std::string>> analytics;

  InputManagerLinks Links() {
    InputManagerLinks l;
    l.IsAndroidTVBuild = [this] { return isTelevision; };
    l.SetControllerUIMode = [this] { ++controllerLayouts; };
    l.SetTouchUIMode = [this] { ++touchLayouts; };
    l.IsControlSelectShowing = [this] { return controlSelectShowing; };
    l.ShowIngameScreen = [this] { ++ingameShown; };
    l.ShowMessagePopup = [this](std::string_view t, std::string_view b) { popups.emplace_back(t, b); };
    l.ShowSystemToast = [this](std::string_view t) { toasts.emplace_back(t); };
    l.ReportAnalyticsEvent = [this](std::string_view e, std::string_view t) { analytics.emplace_back(e, t); };
    return l;
  }
};

class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    manager = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
    manager->ButtonMap = ShippedButtonMap();
    manager->SetLinks(game.Links());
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
  return m;
}

inline ButtonMapping AxisControl(std::string name, std::vector<std::string> axes) {
  ButtonMapping m;
  m.RefName = std::move(name);
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    m.TypeOf(static_cast<ButtonMapColumn>(c)) = InputType::Axis;
    m.AxesOf(static_cast<ButtonMapColumn>(c)) = axes;
  }
  return m;
}

}  // namespace sv::testing
