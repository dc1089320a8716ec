// One physics step with the traffic's load: 50 kinematic boxes moved every step by their Transform
// and MovePosition, a few dynamic bodies (one a jointed pair) resting or sliding on static ground.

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

namespace sv {
namespace {

// Builds the street once, then times steps by calling the world's OnFixedStep directly, so a scene
// frame's other passes stay out of the numbers. Each iteration first moves the traffic and pushes
// the player and only then steps, so handing over the new poses is timed as well. The step counter
// drives both the traffic's positions and the direction of the push, and it starts from 0 in each
// run, which repeats the same inputs.
void BM_PhysicsStepTrafficLoad(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  GameObject* ground = scene.CreateGameObject("Ground");
  // A box 1 high centred at -0.5 has its top at y = 0, the level the other heights start from.
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
  // A few hundred static buildings, as a city block would have.
  for (int i = 0; i < 400; ++i) {
    GameObject* b = scene.CreateGameObject("Building");
    // Column and row come from one index: i = 47 is column 7, row 2, so x = -150 and z = -400. The
    // rows at z = 0 and z = 50 leave 10 to 40 clear for the traffic lane at z = 25.
    b->GetTransform().SetPosition({-500.0f + 50.0f * (i % 20), 10, -500.0f + 50.0f * (i / 20)});
    b->AddComponent<BoxCollider>()->SetSize({20, 20, 20});
  }
  std::vector<Rigidbody*> traffic;
  for (int i = 0; i < 50; ++i) {
    GameObject* car = scene.CreateGameObject("AI");
    car->GetTransform().SetPosition({-100.0f + 4.0f * i, 0.75f, 25.0f});
    car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4.5f});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    traffic.push_back(rb);
  }
  Rigidbody* player = nullptr;
  for (int i = 0; i < 6; ++i) {
    GameObject* body = scene.CreateGameObject("Dynamic");
    body->GetTransform().SetPosition({-10.0f + 4.0f * i, 1.0f, 0});
    body->AddComponent<BoxCollider>()->SetSize({2, 2, 4});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetMass(1500);
    if (i == 0) player = rb;
  }
  GameObject* trailer = scene.CreateGameObject("Trailer");
  trailer->GetTransform().SetPosition({-10, 1.0f, -4.5f});
  trailer->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
  trailer->AddComponent<Rigidbody>()->SetMass(500);
  auto* joint = player->GetGameObject().AddComponent<ConfigurableJoint>();
  joint->SetConnectedBody(trailer->GetComponent<Rigidbody>());
  // The player's box ends at z = -2 and the trailer's begins at -2.5, so this anchor lies midway
  // in the gap.
  joint->SetAnchor({0, 0, -2.25f});
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularYLimit({15});
  for (int i = 0; i < 50; ++i) world.OnFixedStep(0.02f);  // settle

  int step = 0;
  for (auto _ : state) {
    ++step;
    for (size_t i = 0; i < traffic.size(); ++i) {
      // 0.3 per step of 0.02 s is a speed of 15 per second. After 667 steps the offset passes 200
      // and the whole lane jumps back to its start.
      const float x = -100.0f + 4.0f * i + std::fmod(0.3f * step, 200.0f);
      if (i % 2 == 0)
        traffic[i]->GetTransform().SetPosition({x, 0.75f, 25.0f});
      else
        traffic[i]->MovePosition({x, 0.75f, 25.0f});
    }
    // Pushes forwards up to step 199, backwards from 200 to 399 and so on, swapping every 4
    // simulated seconds.
    player->AddForce({0, 0, 20000.0f * ((step / 200) % 2 == 0 ? 1.0f : -1.0f)});
    world.OnFixedStep(0.02f);
  }
  benchmark::DoNotOptimize(player->Velocity());
}
BENCHMARK(BM_PhysicsStepTrafficLoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sv
