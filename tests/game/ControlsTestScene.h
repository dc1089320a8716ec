#pragma once
// The small headless game of GameTestScene plus what the controls reach: an input manager on the shipped
// button table reading a scripted device, a scripted pointer into the widgets, and the real vehicle
// manager (eight roster vehicles through Bullet, the first with sirens), camera manager and sound
// manager, all headless.

#include <memory>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "audio/SoundManager.h"
#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "player/CameraManager.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"

namespace sv::test {

/// The frame loop's input poll: the installed device takes this frame's events.
class InputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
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
  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  std::shared_ptr<AudioClip> click = AudioClip::Create("click", 1, 8000, std::vector<float>(800, 0.2f));
  SoundManager* sound = nullptr;
  VehicleManager* vehicles = nullptr;
  CameraManager* camera = nullptr;
  /// The main camera, standing at (1, 2, 3).
  GameObject* mainCamera = nullptr;

  ControlsTestScene() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    input = managers->AddComponent<InputManager>();
    input->ButtonMap = ShippedButtonMap();
    AddVehicles();
    mainCamera = scene.CreateGameObject("Main Camera");
    mainCamera->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    camera = managers->AddComponent<CameraManager>();
    camera->MainCamera = mainCamera->AddComponent<Camera>();
    AddSounds();
    events = rootObject->AddComponent<UIEventSystem>();
    pointer = &events->AddSource<ScriptedPointer>();
  }

  /// Vehicle 0 has the three sirens and needs no unlock; 1..7 have none and need 100 miles each.
  void AddVehicles() {
    vehicles = managers->AddComponent<VehicleManager>();
    for (int i = 0; i < 8; ++i) {
      VehicleRosterEntry e;
      e.Name = "Vehicle " + std::to_string(i + 1);
      e.HasStinger = e.HasWail = e.HasYelp = i == 0;
      e.MilesNeeded = i == 0 ? 0.0f : 100.0f;
      vehicles->Vehicles.push_back(BuildPlayerVehicle(scene, e));
    }
  }
  /// The click of button feedback, a real source whose position shows where it played.
  void AddSounds() {
    GameObject* holder = scene.CreateGameObject("SoundManager");
    holder->SetActive(false);
    sound = holder->AddComponent<SoundManager>();
    sound->SourceList.resize(SoundManager::SoundCount);
    GameObject* clickHolder = scene.CreateGameObject("AudioFeedback", &holder->GetTransform());
    sound->SourceList[static_cast<size_t>(SoundManager::SoundList::AudioFeedback)] =
        clickHolder->AddComponent<AudioSourceComponent>(click);
    holder->SetActive(true);
  }
  AudioSourceComponent& ClickSource() const {
    return *sound->SourceList[static_cast<size_t>(SoundManager::SoundList::AudioFeedback)];
  }
  VehicleData& ActiveVehicle() const { return vehicles->GetActiveVehicle(); }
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
