// What a map costs before anything is drawn: reading Wrenfield's layout, building it into a scene with
// its colliders, and a physics step with it standing, each against the cut down to the 256 m round the
// spawn junction. The first build also reports the memory it added (resident, after building and after
// the physics took the colliders in).

#include <benchmark/benchmark.h>

#include <fstream>

#include "maps/CityCut.h"
#include "maps/CityLayoutFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshSetRenderer.h"
#include "world/CityBuilder.h"

#ifndef SV_CONTENT_DIR
#define SV_CONTENT_DIR "content"
#endif

namespace sv {
namespace {

const std::filesystem::path kWrenfield = std::filesystem::path(SV_CONTENT_DIR) / "maps" / "Wrenfield.city.json";

const CityLayout& Full() {
  static const CityLayout layout = *LoadCityLayoutFile(kWrenfield).Layout;
  return layout;
}
const CityLayout& Town() {
  static const CityLayout layout = CutCityLayout(Full(), {{-128.0f, -128.0f}, {128.0f, 128.0f}});
  return layout;
}

void BM_ReadWrenfieldLayout(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadCityLayoutFile(kWrenfield));
}
BENCHMARK(BM_ReadWrenfieldLayout)->Unit(benchmark::kMillisecond);

double RssMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, rss = 0;
  in >> pages >> rss;
  return rss * 4096.0 / (1024.0 * 1024.0);
}
void Build(benchmark::State& state, const CityLayout& layout) {
  const double before = RssMb();
  {
    Scene scene;
    PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
    BuildCity(scene, layout);
    state.counters["afterBuildMB"] = RssMb() - before;
    world.SyncTransforms();
    state.counters["afterSyncMB"] = RssMb() - before;
  }
  for (auto _ : state) {
    Scene scene;
    PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
    const CityObjects city = BuildCity(scene, layout);
    // The colliders join Bullet's world on the first sync, as they would before the first step.
    world.SyncTransforms();
    state.counters["colliders"] = city.Colliders;
    state.counters["meshes"] = city.Meshes;
    size_t vertices = 0;
    for (const MeshSetRenderer* set : scene.FindObjectsOfType<MeshSetRenderer>(true))
      for (const MeshSetRenderer::Part& part : set->Parts()) vertices += part.mesh->VertexCount();
    state.counters["vertices"] = static_cast<double>(vertices);
  }
}
void BM_BuildWrenfield(benchmark::State& state) { Build(state, Full()); }
void BM_BuildTown256(benchmark::State& state) { Build(state, Town()); }
BENCHMARK(BM_BuildWrenfield)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTown256)->Unit(benchmark::kMillisecond);

/// A frame of physics with a box bouncing on the spawn junction's road.
void Step(benchmark::State& state, const CityLayout& layout) {
  Log::SetStderrEnabled(false);
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  BuildCity(scene, layout);
  GameObject* box = scene.CreateGameObject("Box");
  box->GetTransform().SetPosition({2.0f, 3.0f, 10.0f});
  box->AddComponent<BoxCollider>()->SetSize({2.0f, 1.5f, 4.5f});
  box->AddComponent<Rigidbody>();
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  for (auto _ : state) scene.Frame(0.02f);
  Log::SetStderrEnabled(true);
}
void BM_PhysicsFrameInWrenfield(benchmark::State& state) { Step(state, Full()); }
void BM_PhysicsFrameInTown256(benchmark::State& state) { Step(state, Town()); }
BENCHMARK(BM_PhysicsFrameInWrenfield)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrameInTown256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
