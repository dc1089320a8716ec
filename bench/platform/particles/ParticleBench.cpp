// One frame of particles during a fire job: a hose stream of 2000 live particles sweeping over a
// burning building, hitting it, the road and three fires, and the three fires' flames, glow and
// smoke (the flames tested against the player), in a city block of a few hundred static colliders
// and fifty traffic bodies. Measured is the particle world's frame: the simulation, the collision
// queries and the delivery of the hits to a handler that reads them, as the water handler will.
// The argument is the hose's query budget per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sv {
namespace {

/// Reads the stream's records for every object hit, as the hose water's handler does.
struct HitReader : Behaviour {
  std::vector<ParticleCollisionEvent> events;
  size_t seen = 0;
  void OnParticleCollision(GameObject& other) override {
    if (auto* s = GetGameObject().GetComponent<ParticleSystem>())
      seen += s->GetCollisionEvents(other, events);
  }
};

GameObject* Box(Scene& scene, Vector3 at, Vector3 size, const char* layer) {
  GameObject* go = scene.CreateGameObject("Box");
  go->SetLayer(Layers::NameToLayer(layer));
  go->GetTransform().SetPosition(at);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

void BuildBlock(Scene& scene) {
  Box(scene, {0, -0.5f, 0}, {2000, 1, 2000}, "Road");
  for (int i = 0; i < 400; ++i)
    Box(scene, {-500.0f + 50.0f * (i % 20), 10, -500.0f + 50.0f * (i / 20)}, {20, 20, 20}, "Buildings");
  Box(scene, {0, 8, 30}, {24, 16, 10}, "Buildings");  // the burning one
  for (int i = 0; i < 50; ++i) {
    GameObject* car = Box(scene, {-100.0f + 4.0f * i, 0.75f, 12.0f}, {2, 1.5f, 4.5f}, "AIVehicles");
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  }
  Box(scene, {3, 0.9f, 1}, {0.6f, 1.8f, 0.6f}, "Player");
}

ParticleSystem* Fire(Scene& scene, Vector3 at) {
  Box(scene, at + Vector3(0, 1, 0), {2, 2, 2}, "Fire");
  auto effect = [&](float rate, float life, float speed, float size, bool additive, bool hurts) {
    GameObject* go = scene.CreateGameObject("FireEffect");
    go->GetTransform().SetPosition(at);
    ParticleSystem::Settings s;
    s.emissionRate = rate;
    s.startLifetimeMin = life * 0.7f;
    s.startLifetimeMax = life;
    s.startSpeedMin = speed * 0.5f;
    s.startSpeedMax = speed;
    s.startSizeMin = size * 0.6f;
    s.startSizeMax = size;
    s.direction = Vector3::up();
    s.coneAngle = 15.0f;
    s.radius = 0.8f;
    s.blend = additive ? ParticleSystem::BlendMode::Additive : ParticleSystem::BlendMode::Alpha;
    s.gravityModifier = -0.05f;
    s.collision.enabled = hurts;
    s.collision.layerMask = 1u << Layers::NameToLayer("Player");
    s.collision.lifetimeLoss = 1.0f;
    s.collision.maxQueriesPerFrame = 32;
    return go->AddComponent<ParticleSystem>(s);
  };
  ParticleSystem* flames = effect(60.0f, 1.0f, 2.5f, 1.2f, true, true);
  effect(8.0f, 0.6f, 0.2f, 3.0f, true, false);    // glow
  effect(15.0f, 5.0f, 1.5f, 2.5f, false, false);  // smoke
  return flames;
}

void BM_HoseAndThreeFires(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Random::InitState(9);
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  BuildBlock(scene);
  for (int i = 0; i < 3; ++i) Fire(scene, {-6.0f + 6.0f * i, 0, 24});

  GameObject* nozzle = scene.CreateGameObject("Hose");
  nozzle->GetTransform().SetPosition({0, 2.5f, 0});
  ParticleSystem::Settings water;
  water.maxParticles = 2000;
  water.emissionRate = 4000.0f;  // more than the pool takes: it stays full
  water.startLifetimeMin = water.startLifetimeMax = 3.0f;
  water.startSpeedMin = 17.0f;
  water.startSpeedMax = 19.0f;
  water.coneAngle = 4.0f;
  water.startSizeMin = water.startSizeMax = 0.25f;
  water.gravityModifier = 1.0f;
  water.collision.enabled = true;
  water.collision.layerMask = Layers::GetMask({"Buildings", "Road", "Fire", "CargoItems", "AIVehicles"});
  water.collision.lifetimeLoss = 1.0f;
  water.collision.maxQueriesPerFrame = static_cast<int>(state.range(0));
  ParticleSystem* hose = nozzle->AddComponent<ParticleSystem>(water);
  auto* reader = nozzle->AddComponent<HitReader>();

  // Warm up in whole frames until the stream is full and falling on its targets.
  constexpr float kDt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) scene.Frame(kDt);
  ParticleWorld& particles = ParticleWorld::For(scene);

  // Only the particle world's frame; Time keeps the last frame's step.
  int frame = 0;
  long live = 0, queries = 0;
  for (auto _ : state) {
    const float sweep = 12.0f * std::sin(0.05f * static_cast<float>(frame++));
    nozzle->GetTransform().SetEulerAngles({-12.0f, sweep, 0});
    particles.OnAfterLateUpdate();
    live += hose->ParticleCount();
    queries += particles.LastFrameQueryCount();
  }
  state.counters["hose_live"] =
      benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
  state.counters["queries"] =
      benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kAvgIterations);
  state.counters["hits_read"] =
      benchmark::Counter(static_cast<double>(reader->seen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HoseAndThreeFires)->Arg(256)->Arg(512)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
