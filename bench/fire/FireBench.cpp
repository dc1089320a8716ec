// One frame of a fire job's particles with the game's own fire components: a hose stream of 2000
// live particles (the shipped effects, the pool kept full) sweeping over three burning fires and
// the building behind them, so its hits steam, splash and make puddles through the water
// handler; the fires' flames, glow and smoke; a city block of a few hundred static colliders and
// fifty traffic bodies. Measured is the particle world's frame: simulation, collision queries and
// the delivery of the hits to the water handler and the fires. The argument is the hose's query
// budget per frame (256 ships).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "fire/FireEffectsFile.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "fire/FireLocationBuilder.h"
#include "fire/HoseStreamBuilder.h"
#include "fire/WaterParticleCollisionHandler.h"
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
  Box(scene, {0, 8, 32}, {24, 16, 10}, "Buildings");  // the burning one
  for (int i = 0; i < 50; ++i) {
    GameObject* car = Box(scene, {-100.0f + 4.0f * i, 0.75f, 12.0f}, {2, 1.5f, 4.5f}, "AIVehicles");
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  }
  Box(scene, {3, 0.9f, 1}, {0.6f, 1.8f, 0.6f}, "Player");
}

struct FireJobScene {
  Scene scene;
  FireGroupHandler* location = nullptr;
  WaterParticleCollisionHandler* hose = nullptr;
  GameObject* nozzle = nullptr;

  explicit FireJobScene(int hoseBudget) {
    Log::SetStderrEnabled(false);
    Random::InitState(9);
    scene.AddSystem<PhysicsWorld>();
    BuildBlock(scene);
    FireEffects effects = LoadFireEffectsFile(std::filesystem::path(SV_CONTENT_DIR) / "fire" / "effects.json").Effects;
    effects.Hose.emissionRate = 4000.0f;  // more than the pool takes: it stays full
    effects.Hose.collision.maxQueriesPerFrame = hoseBudget;
    FireLocationSpec spec{"fire/Bench Road", {}};
    for (int i = 0; i < 3; ++i)
      spec.Fires.push_back({"fire/Bench Road/" + std::to_string(i + 1), {-6.0f + 6.0f * i, 0, 24}, 1.0f, 2.0f});
    location = BuildFireLocation(scene, spec, effects, nullptr);
    location->SpawnFires();
    nozzle = scene.CreateGameObject("Nozzle");
    nozzle->GetTransform().SetPosition({0, 2.5f, 0});
    hose = BuildHoseStream(scene, effects, nozzle->GetTransform());
    hose->MainParticleSystem->Play();
    // Whole frames until the stream is full and falling on its targets.
    for (int i = 0; i < 120; ++i) Frame(i);
  }
  void Aim(int frame) {
    const float sweep = 12.0f * std::sin(0.05f * static_cast<float>(frame));
    nozzle->GetTransform().SetEulerAngles({-12.0f, sweep, 0});
  }
  void Frame(int frame) {
    Aim(frame);
    scene.Frame(1.0f / 60.0f);
  }
  /// Lights again a fire the water put out, so every frame of the run is one of a burning job.
  void Relight() {
    for (const Ref<FireHandler>& fire : location->Fires)
      if (fire->IsFireExtinguished) {
        fire->ResetFire();
        ++putOut;
      }
  }
  long putOut = 0;
};

void Report(benchmark::State& state, const FireJobScene& s, long live) {
  state.counters["hose_live"] = benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
  state.counters["fires_put_out"] = static_cast<double>(s.putOut);  // > 0: the water reached them
  state.counters["steam"] = s.hose->SteamParticles->ParticleCount();
}

void BM_FireJobParticles(benchmark::State& state) {
  FireJobScene s(static_cast<int>(state.range(0)));
  ParticleWorld& particles = ParticleWorld::For(s.scene);
  int frame = 120;
  long live = 0;
  // Only the particle world's frame; Time keeps the last frame's step.
  for (auto _ : state) {
    s.Aim(frame++);
    particles.OnAfterLateUpdate();
    s.Relight();
    live += s.hose->MainParticleSystem->ParticleCount();
  }
  Report(state, s, live);
}
BENCHMARK(BM_FireJobParticles)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same, as whole scene frames: physics steps and every component's Update included.
void BM_FireJobSceneFrame(benchmark::State& state) {
  FireJobScene s(static_cast<int>(state.range(0)));
  int frame = 120;
  long live = 0;
  for (auto _ : state) {
    s.Frame(frame++);
    s.Relight();
    live += s.hose->MainParticleSystem->ParticleCount();
  }
  Report(state, s, live);
}
BENCHMARK(BM_FireJobSceneFrame)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
