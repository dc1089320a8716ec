#pragma once
// The small headless game of GameTestScene plus what the controls need: an input manager on the shipped
// button table reading a scripted device, a scripted pointer into the widgets, and game-manager links
// that record what the game asked of the vehicles, the camera and the jobs.

#include <memory>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"

namespace sv::test {

/// The frame loop's input poll: the installed device takes this frame's events.
class InputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

/// Stands in for the vehicle manager, the camera and the mission controller, and records the calls.
struct LinkRecorder {
  bool hasSiren = true;
  bool sirenOn = false;
  std::vector<int> sirenTypes;
  std::vector<int> usable{0};
  std::vector<int> selectedVehicles;
  bool inMission = false;
  int cameraAngles = 0;
  int menuCameras = 0;
  int doors = 0;
  int flips = 0;
  int repairs = 0;
  int savedSelections = 0;
  int missionStarts = 0;
  int accepts = 0;
  int declines = 0;
  int swaps = 0;
  int monitorRefreshes = 0;
  std::vector<Vector3> feedbackSounds;

  GameManagerLinks Links() {
    GameManagerLinks l;
    l.NextCameraAngle = [this] { ++cameraAngles; };
    l.SetMenuCameraMode = [this] { ++menuCameras; };
    l.HasActiveVehicleGotSiren = [this] { return hasSiren; };
    l.IsActiveVehicleSirenOn = [this] { return sirenOn; };
    l.ChangeSirenType = [this](int type) {
      sirenTypes.push_back(type);
      sirenOn = type != 0;
    };
    l.CanUseVehicle = [this](int id) {
      for (int u : usable)
        if (u == id) return true;
      return false;
    };
    l.SelectVehicle = [this](int id) { selectedVehicles.push_back(id); };
    l.LoadSavedVehicleSelection = [this] { ++savedSelections; };
    l.FlipVehicle = [this] { ++flips; };
    l.RepairVehicle = [this] { ++repairs; };
    l.ToggleDoors = [this] { ++doors; };
    l.StartMissionController = [this] { ++missionStarts; };
    l.AcceptMission = [this] { ++accepts; };
    l.DeclineMission = [this] { ++declines; };
    l.SwapMission = [this] { ++swaps; };
    l.InMission = [this] { return inMission; };
    l.RefreshHeartrateMonitor = [this] { ++monitorRefreshes; };
    l.PlayAudioFeedback = [this](Vector3 at) { feedbackSounds.push_back(at); };
    l.PlayerCameraPosition = [] { return Vector3(1.0f, 2.0f, 3.0f); };
    return l;
  }
};

inline const std::vector<ButtonMapping>& ShippedButtonMap() {
  static const ButtonMapLoad load = LoadButtonMapFile(SV_CONTENT_DIR "/ButtonMap.json");
  EXPECT_TRUE(load.Ok()) << load.Error;
  return load.Map;
}

struct ControlsTestScene : GameTestScene {
  ScriptedInput device;
  InputManager* input = nullptr;
  UIEventSystem* events = nullptr;
  ScriptedPointer* pointer = nullptr;
  LinkRecorder links;

  ControlsTestScene() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    input = managers->AddComponent<InputManager>();
    input->ButtonMap = ShippedButtonMap();
    // Dialogs and toasts reach the player as the world wires them.
    InputManagerLinks inputLinks;
    inputLinks.ShowMessagePopup = [](std::string_view title, std::string_view body) {
      if (MessagePopupManager::Instance) MessagePopupManager::Instance->ShowMessage(title, body);
    };
    inputLinks.ShowSystemToast = [](std::string_view text) { SystemToast::Show(text); };
    inputLinks.SetControllerUIMode = [] { GameManager::Instance->SetControllerUIMode(); };
    inputLinks.SetTouchUIMode = [] { GameManager::Instance->SetTouchUIMode(); };
    input->SetLinks(std::move(inputLinks));
    game->Links = links.Links();
    events = rootObject->AddComponent<UIEventSystem>();
    pointer = &events->AddSource<ScriptedPointer>();
  }
  ~ControlsTestScene() { Input::SetCurrent(nullptr); }

  /// Activates the managers and runs the start routine: the menu is up.
  void Start() {
    Activate();
    Frames(2, 0.02f);
  }
  /// A pad by its reported name, seen from the next frame on.
  void Connect(std::vector<std::string> names) {
    device.SetJoystickNames(std::move(names));
    Frames(1, 0.02f);
  }
  void Frame() { Frames(1, 0.02f); }
};

}  // namespace sv::test
