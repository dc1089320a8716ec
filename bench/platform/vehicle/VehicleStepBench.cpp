// One physics step of the traffic's load with the player driving: the player's vehicle and its
// trailer (a second raycast vehicle on a configurable joint) on the road, 50 kinematic boxes moved
// every step by their Transform or MovePosition. Each iteration is one 0.02 s frame, which runs
// exactly one fixed step (FixedUpdate of the controllers, then the Bullet step and its callbacks).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace sv {
namespace {

// Sets up a driven van, a trailer hitched to it by a joint and a lane of kinematic cars, then
// times whole scene frames. MakeBody gives the van and the trailer the same parts, so they differ
// only in box, position and settings. Each iteration places the traffic and sets the van's
// controls before the frame, so that the fixed step within it uses them. The counters at the end
// show whether the van was really driving with the trailer still attached, without which the time
// would mean little.
VehicleController* MakeBody(Scene& scene, const char* name, Vector3 position, Vector3 size, float boxBottom,
                            const VehicleSettings& settings) {
  GameObject* go = scene.CreateGameObject(name);
  go->GetTransform().SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  // boxBottom is the clearance under the box: for the van 0.3 + 1.8 / 2 puts the centre at 1.2 and
  // the underside at 0.3 above the object's origin.
  box->SetCenter({0, boxBottom + size.y * 0.5f, 0});
  go->AddComponent<Rigidbody>();
  auto* controller = go->AddComponent<VehicleController>();
  controller->SetSettings(settings);
  return controller;
}

// Sits on the van's object next to the joint and counts its breaks. Anything but 0 in joint_breaks
// means the trailer came loose and part of the run was timed without it.
struct BreakCounter : Behaviour {
  int breaks = 0;
  void OnJointBreak(float) override { ++breaks; }
};

void BM_VehicleAndTrailerStepWithTraffic(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  GameObject* ground = scene.CreateGameObject("Road");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});

  VehicleSettings van;
  van.Wheels = FourWheels(0.85f, 1.6f, 0.6f);
  VehicleController* player = MakeBody(scene, "Player", {0, 0.2f, 0}, {2.0f, 1.8f, 5.2f}, 0.3f, van);

  VehicleSettings trailerSettings;
  trailerSettings.Mass = 800.0f;
  // With no drive force and no brakes, the trailer moves only as the joint pulls or pushes it.
  trailerSettings.MaxDriveForce = 0.0f;
  trailerSettings.CenterOfMassOffset = {0, -0.2f, 0};
  trailerSettings.Wheels.resize(2);
  for (int i = 0; i < 2; ++i) {
    WheelSettings& w = trailerSettings.Wheels[static_cast<size_t>(i)];
    // The single pair of wheels sits 0.6 behind the trailer's origin, so it needs the hitch to
    // hold up its front.
    w.Position = {i == 0 ? -0.85f : 0.85f, 0.6f, -0.6f};
    w.SuspensionStiffness = 40000.0f;
    w.DampingCompression = 2500.0f;
    w.DampingRelaxation = 3500.0f;
    w.HasBrake = false;
  }
  VehicleController* trailer =
      MakeBody(scene, "Trailer", {0, 0.2f, -5.3f}, {2.0f, 1.2f, 3.6f}, 0.4f, trailerSettings);
  auto* breaks = player->GetGameObject().AddComponent<BreakCounter>();
  auto* joint = player->GetGameObject().AddComponent<ConfigurableJoint>();
  joint->SetConnectedBody(trailer->GetGameObject().GetComponent<Rigidbody>());
  // Lies between the van's rear at z = -2.6 and the trailer's front at -3.5. It is 2.9 behind the
  // van's origin and 2.4 ahead of the trailer's.
  joint->SetAnchor({0, 1.1f, -2.9f});
  // Makes the joint's X axis the vertical, so the angular X limits below are the swing to either
  // side, up to 80 degrees.
  joint->SetAxis({0, 1, 0});
  joint->SetConfiguredInWorldSpace(true);
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
  joint->SetLowAngularXLimit({-80});
  joint->SetHighAngularXLimit({80});
  joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularYLimit({15});
  joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
  joint->SetProjectionMode(JointProjectionMode::PositionAndRotation);
  // High enough for hard driving: it would take 625 m/s² to load the joint this far with the
  // trailer's 800 kg.
  joint->SetBreakForce(500000.0f);

  std::vector<Rigidbody*> traffic;
  for (int i = 0; i < 50; ++i) {
    GameObject* car = scene.CreateGameObject("AI");
    car->GetTransform().SetPosition({150.0f, 0.75f, -100.0f + 4.0f * static_cast<float>(i)});
    car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4.5f});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    traffic.push_back(rb);
  }
  // Two simulated seconds, so the drop onto the wheels is over before timing starts.
  for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // settle on the springs

  int step = 0;
  for (auto _ : state) {
    ++step;
    for (size_t i = 0; i < traffic.size(); ++i) {
      // A lane of traffic beside the player's circle.
      const float z =
          -100.0f + 4.0f * static_cast<float>(i) + std::fmod(0.3f * static_cast<float>(step), 200.0f);
      // Half of the cars are set directly and half through the body, so both ways of moving a
      // kinematic body are in the load.
      if (i % 2 == 0)
        traffic[i]->GetTransform().SetPosition({150.0f, 0.75f, z});
      else
        traffic[i]->MovePosition({150.0f, 0.75f, z});
    }
    // Circle at a steady city pace, weaving a little so the trailer keeps swinging behind.
    player->SetSteering(0.35f + 0.15f * std::sin(0.01f * static_cast<float>(step)));
    // Full throttle below 12 m/s and none above, which holds the speed near that value without
    // using the brake. The steering meanwhile swings between 0.20 and 0.50 about every 628 steps.
    player->SetThrottle(player->ForwardSpeed() < 12.0f ? 1.0f : 0.0f);
    player->SetBrake(0.0f);
    player->SetHandbrake(0.0f);
    scene.Frame(0.02f);
  }
  benchmark::DoNotOptimize(player->ForwardSpeed());
  state.counters["speed_mps"] = player->ForwardSpeed();
  state.counters["joint_breaks"] = breaks->breaks;
  // With van and trailer in line this is 2.9 + 2.4 = 5.3, and at the full 80 degree swing about
  // 4.1. A much larger value means the hitch did not hold.
  state.counters["trailer_gap_m"] =
      Vector3::Distance(player->GetTransform().Position(), trailer->GetTransform().Position());
}
// Each of the five repetitions builds its scene afresh, and only the statistics over them are
// printed.
BENCHMARK(BM_VehicleAndTrailerStepWithTraffic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace sv
