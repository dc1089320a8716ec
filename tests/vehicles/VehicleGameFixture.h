#pragma once
// A small headless game with the player's vehicles: the game's managers and screens, a scripted input
// device read by the input manager, Bullet physics with a wide flat road, and the vehicle manager with
// vehicles built from roster entries. One frame is one 0.02 s physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameTestScene.h"
#include "input/InputManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"

namespace sv::test {

inline constexpr float kStep = 0.02f;

/// A plain ambulance entry; tests change what they need.
inline VehicleRosterEntry Entry(std::string name) {
  VehicleRosterEntry e;
  e.Name = std::move(name);
  e.HasStinger = e.HasWail = e.HasYelp = true;
  e.Tuning.Mass = 2500.0f;
  e.Tuning.MaxDriveForce = 12000.0f;
  e.Tuning.ForwardSpeedLimit = 30.0f;
  return e;
}

inline VehicleRosterEntry WithTrailer(VehicleRosterEntry e) {
  e.Trailer = TrailerSpec{};
  return e;
}

/// The input device comes first so that it outlives the scene that reads it.
struct ScriptedDevice {
  ScriptedInput device;
  ScriptedDevice() { Input::SetCurrent(&device); }
  ~ScriptedDevice() { Input::SetCurrent(nullptr); }
};

/// Mixes into memory, so siren sources really play.
inline AudioDeviceSettings HeadlessAudio() {
  AudioDeviceSettings s;
  s.Headless = true;
  s.SampleRate = 8000;
  return s;
}

class VehicleGame : public ::testing::Test {
 protected:
  ScriptedDevice input;
  /// Opened by Start unless a test opened its own first (only one may be open).
  std::optional<AudioDevice> audioDevice;
  std::shared_ptr<AudioClip> sirenClip = AudioClip::Create("siren", 1, 8000, std::vector<float>(8000, 0.1f));
  GameTestScene game;
  PhysicsWorld* world = nullptr;
  InputManager* inputManager = nullptr;
  VehicleManager* vehicles = nullptr;
  std::vector<GameObject*> maps;
  int carDestroyed = 0;
  std::vector<Vector3> teleports;

  VehicleGame() {
    game.scene.AddSystem<InputPollSystem>();
    world = &game.scene.AddSystem<PhysicsWorld>();
    GameObject* road = game.scene.CreateGameObject("Road");
    road->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<BoxCollider>()->SetSize({6000.0f, 1.0f, 6000.0f});
    for (int i = 0; i < 2; ++i) {
      maps.push_back(game.scene.CreateGameObject("Map" + std::to_string(i)));
      game.game->MapObjects.emplace_back(maps.back());
    }
    inputManager = game.managers->AddComponent<InputManager>();
    vehicles = game.managers->AddComponent<VehicleManager>();
    // What the vehicles tell the game flow; the game manager answers as in the game.
    vehicles->CarDestroyed.Add([this] { ++carDestroyed; });
    vehicles->LeftPlayArea.Add([this](Vector3 offset) { teleports.push_back(offset); });
  }

  /// Builds the vehicles, wakes the managers and runs the start-up frames.
  void Start(const std::vector<VehicleRosterEntry>& roster = {Entry("Ambulance")}) {
    if (!AudioDevice::Current()) audioDevice.emplace(HeadlessAudio());
    for (const VehicleRosterEntry& e : roster) {
      vehicles->Vehicles.push_back(BuildPlayerVehicle(game.scene, e));
      VehicleAudio* audio = vehicles->Vehicles.back().CarScript->SelfVehicleAudio.Get();
      for (AudioSource* s : {audio->StingerSource(), audio->WailSource(), audio->YelpSource()})
        if (s) s->SetClip(sirenClip);
    }
    game.Activate();
    Frames(3);
  }

  /// In game and driving, with the active vehicle spawned at `position` facing `heading` degrees
  /// (0: +z, 90: +x).
  void EnterDriving(Vector3 position = {0.0f, 0.0f, 0.0f}, float heading = 0.0f) {
    game.screenManager->SetScreen(ScreenManager::ScreenType::Ingame, true);
    game.game->SetVehicleMode(true);
    vehicles->SpawnVehicle(nullptr, position, Quaternion::Euler(0.0f, heading, 0.0f));
    Frames(25);  // settle on the suspension
  }

  void Frames(int n, const std::function<void()>& before = {}) {
    for (int i = 0; i < n; ++i) {
      if (before) before();
      game.scene.Frame(kStep);
    }
  }
  void Seconds(float s, const std::function<void()>& before = {}) {
    Frames(static_cast<int>(std::lround(s / kStep)), before);
  }
  /// The touch axes the input manager merges into acceleration and steering.
  void Drive(float acceleration, float steering = 0.0f) {
    input.device.SetAxis("Vertical_TouchInput", acceleration);
    input.device.SetAxis("Horizontal_TouchInput", steering);
  }

  VehicleData& Active() { return vehicles->GetActiveVehicle(); }
  VehicleHandler& Handler() { return *Active().CarScript; }
  VehicleController& Controller() { return *Handler().SelfVehicleController; }
  Rigidbody& Body() { return *Active().SelfRigidbody; }
  float Speed() { return Controller().ForwardSpeed(); }
};

}  // namespace sv::test
