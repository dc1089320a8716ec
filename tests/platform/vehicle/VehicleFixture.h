#pragma once
// A headless scene with a flat static road and an ambulance-sized vehicle on Bullet's raycast vehicle,
// stepped one physics step per 0.02 s frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace sv::test {

/// The tuning the tests drive: a 2500 kg box van on four wheels, 3.2 m wheelbase, 1.7 m track.
inline VehicleSettings AmbulanceSettings() {
  VehicleSettings s;
  s.Mass = 2500.0f;
  s.MaxDriveForce = 12000.0f;
  s.ForwardSpeedLimit = 25.0f;
  s.Wheels = FourWheels(0.85f, 1.6f, 0.6f, 0.4f);
  return s;
}

class VehicleFixture : public ::testing::Test {
 protected:
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  GameObject* ground = nullptr;

  void SetUp() override {
    ground = scene.CreateGameObject("Road");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
  }

  /// A van whose object origin is at road level: body box from 0.3 m to 2.1 m, mounts at 0.6 m.
  VehicleController* MakeVehicle(const std::string& name, Vector3 position,
                                 const VehicleSettings& settings = AmbulanceSettings(),
                                 Vector3 boxSize = {2.0f, 1.8f, 5.2f}) {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(boxSize);
    box->SetCenter({0, 0.3f + boxSize.y * 0.5f, 0});
    go->AddComponent<Rigidbody>();
    auto* controller = go->AddComponent<VehicleController>();
    controller->SetSettings(settings);
    return controller;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
  /// Runs `seconds` of frames, calling `each` before every frame.
  void Run(float seconds, const std::function<void()>& each = {}) {
    const int n = static_cast<int>(std::lround(seconds / 0.02f));
    for (int i = 0; i < n; ++i) {
      if (each) each();
      scene.Frame(0.02f);
    }
  }
  static void Inputs(VehicleController& c, float steer, float throttle, float brake, float handbrake) {
    c.SetSteering(steer);
    c.SetThrottle(throttle);
    c.SetBrake(brake);
    c.SetHandbrake(handbrake);
  }
  /// Heading in degrees about the up axis, positive turned right.
  static float Heading(const Transform& t) {
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
};

}  // namespace sv::test
