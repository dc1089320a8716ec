#pragma once
// A headless driving scene for the camera: the game-flow managers (screens and toasts), a vehicle manager
// with one vehicle whose chassis is a real Bullet body (gravity off, so a set velocity carries it on
// steadily), the main camera, and the camera manager wired the way the world builder wires it.

#include <cmath>
#include <memory>

#include "game/GameTestScene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {

using CameraMode = CameraManager::CameraMode;

/// Ground distance between two points (x and z only).
inline float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Heading of a ground direction in degrees (0 = +z, 90 = +x).
inline float Heading(Vector3 direction) { return Mathf::Atan2Deg(direction.x, direction.z); }

struct CameraTestScene {
  GameTestScene game{false};
  PhysicsWorld& physics = PhysicsWorld::For(game.scene);

  GameObject* vehicleObject = nullptr;
  Rigidbody* body = nullptr;
  Transform* thirdPerson = nullptr;
  Transform* firstPerson = nullptr;
  TrailerController* trailer = nullptr;
  VehicleManager* vehicles = nullptr;

  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  GameObject* overlay = nullptr;
  GameObject* cameraManagerObject = nullptr;
  CameraManager* manager = nullptr;

  /// `withTrailer` gives the vehicle a trailer controller (intact until broken by the test).
  explicit CameraTestScene(bool withTrailer = false) {
    physics.SetGravity({0.0f, 0.0f, 0.0f});
    vehicleObject = game.scene.CreateGameObject("Ambulance");
    auto* box = vehicleObject->AddComponent<BoxCollider>();
    box->SetSize({2.0f, 2.0f, 5.0f});
    body = vehicleObject->AddComponent<Rigidbody>();
    body->SetMass(1500.0f);
    thirdPerson = &game.scene.CreateGameObject("Camera3rd", &vehicleObject->GetTransform())->GetTransform();
    thirdPerson->SetLocalPosition({0.0f, 1.0f, 0.0f});
    firstPerson = &game.scene.CreateGameObject("Camera1st", &vehicleObject->GetTransform())->GetTransform();
    firstPerson->SetLocalPosition({-0.4f, 1.2f, 0.8f});
    firstPerson->SetLocalEulerAngles({5.0f, 0.0f, 0.0f});

    VehicleData data;
    data.BikeName = "Ambulance";
    data.Container = vehicleObject;
    data.SelfRigidbody = body;
    data.Camera3rdPersonTransform = thirdPerson;
    data.Camera1stPersonTransform = firstPerson;
    if (withTrailer) {
      trailer = game.scene.CreateGameObject("Trailer")->AddComponent<TrailerController>();
      data.TrailerControl = trailer;
    }
    game.managers->SetActive(false);
    vehicles = game.managers->AddComponent<VehicleManager>();
    vehicles->Vehicles.push_back(data);

    cameraObject = game.scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>();
    overlay = game.scene.CreateGameObject("UnderwaterOverlay");
    overlay->SetActive(false);

    cameraManagerObject = game.scene.CreateGameObject("CameraManager");
    cameraManagerObject->SetActive(false);
    manager = cameraManagerObject->AddComponent<CameraManager>();
    manager->MainCamera = camera;
    manager->UnderwaterUIOverlay = overlay;
  }

  /// Creation and start, then the in-game screen in front.
  void Start() {
    game.Activate();
    cameraManagerObject->SetActive(true);
    game.scene.Frame(0.02f);
    game.screenManager->SetScreen(ScreenType::Ingame, true);
  }

  /// What the level entry does once the vehicle stands at its spawn point.
  void EnterDriving(int angle = 0) {
    manager->SetFollowTarget(body);
    manager->SetCameraMode(CameraMode::IngameDriving);
    manager->CameraAngle = angle;
    manager->SetCameraAngle(angle, false);
    manager->SetInitialCamera(thirdPerson);
  }

  void Place(Vector3 position, float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
    vehicleObject->GetTransform().SetPositionAndRotation(position,
                                                         Quaternion::Euler(pitchDegrees, yawDegrees, 0.0f));
    physics.SyncTransforms();
  }

  /// Frames of 0.02 s (one physics step each at time scale 1) for `seconds`.
  void Run(float seconds, float dt = 0.02f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) game.scene.Frame(dt);
  }

  Transform& Cam() const { return camera->GetTransform(); }
  float CameraYaw() const { return Cam().EulerAngles().y; }
  Vector3 BodyPosition() const { return body->Position(); }
};

}  // namespace sv::test
