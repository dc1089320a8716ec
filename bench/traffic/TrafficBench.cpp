// The traffic's costs that are not the per-frame drive (that one is sirenvale-trafficbench): laying the
// lanes of a map, building and loading its navigation mesh, a flee path, and one frame of a pool's
// cars on their own.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "maps/RoadGraphFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/FleePathBuilder.h"
#include "traffic/LaneGenerator.h"
#include "traffic/RoadSurfaceBuilder.h"
#include "traffic/StreetNavigation.h"
#include "traffic/TrafficDriver.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {
namespace {

// Builds a square test map of n by n junctions in a flat plane, centred on the origin. A node's
// Id, r * n + c, is also its index in Nodes, so an edge can name its ends without a lookup.
RoadGraph Grid(int n, float block, int lanes) {
  RoadGraph g;
  g.MapName = "Grid";
  // The junctions span only (n - 1) blocks, so this leaves a margin: 30 junctions 150 m apart span
  // 4350 m and MapSize is 4700.
  g.MapSize = static_cast<float>(n) * block + 200.0f;
  const float x0 = -static_cast<float>(n - 1) * block * 0.5f;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) g.Nodes.push_back({r * n + c, {x0 + c * block, 0.0f, x0 + r * block}});
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      for (int to : {c + 1 < n ? r * n + c + 1 : -1, r + 1 < n ? (r + 1) * n + c : -1}) {
        // Each junction links only to the next column and the next row, so a street is added once
        // and not again from its far end. The last column and row give -1 here. In all that makes
        // 2n(n - 1) edges, 180 for n = 10.
        if (to < 0) continue;
        RoadEdge e;
        // Taken before the push, so the Id equals the edge's index.
        e.Id = static_cast<int>(g.Edges.size());
        e.From = r * n + c;
        e.To = to;
        e.LanesForward = e.LanesBackward = lanes;
        g.Edges.push_back(e);
      }
  return g;
}

void BM_LaneGeneration(benchmark::State& state) {
  // Built outside the loop, so only the lane generation is timed. The argument is junctions per
  // side: 10 gives 180 streets, 20 gives 760.
  const RoadGraph g = Grid(static_cast<int>(state.range(0)), 200.0f, 2);
  for (auto _ : state) benchmark::DoNotOptimize(LaneGenerator::Generate(g).Map.roadCount);
}
BENCHMARK(BM_LaneGeneration)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

/// A full-size map's streets: 30 x 30 junctions 150 m apart, 4.35 km across.
const NavGeometry& CityRoads() {
  // A function static, so the benchmarks that use this city share one geometry, built on the first
  // call.
  static const NavGeometry g = RoadSurfaceBuilder::Build(Grid(30, 150.0f, 1));
  return g;
}

void BM_NavMeshBuildFullSizeMap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(CityRoads())->PolygonCount());
}
BENCHMARK(BM_NavMeshBuildFullSizeMap)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Map 1's own streets.
const NavGeometry& WrenfieldRoads() {
  static const NavGeometry g = [] {
    const RoadGraphLoad load = LoadRoadGraphFile(std::filesystem::path(SV_CONTENT_DIR) / "maps" / "Wrenfield.roads.json");
    // A file that yields no graph gives empty geometry here, so the empty Graph is never
    // dereferenced.
    return load.Graph ? RoadSurfaceBuilder::Build(*load.Graph) : NavGeometry{};
  }();
  return g;
}

void BM_NavMeshBuildWrenfield(benchmark::State& state) {
  int polygons = 0;
  for (auto _ : state) polygons = NavMesh::Build(WrenfieldRoads())->PolygonCount();
  // Polygons are what the build produced, triangles what it was given.
  state.counters["polygons"] = polygons;
  state.counters["triangles"] = WrenfieldRoads().TriangleCount();
}
BENCHMARK(BM_NavMeshBuildWrenfield)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The window of map 1's streets the game builds round the player (480 m square at the spawn): the
/// hitch when the player reaches the next grid point and the window is not cached yet.
void BM_StreetWindowBuild(benchmark::State& state) {
  const StreetNavigation settings;
  // Cut once before the loop, so the timing covers the mesh build and not the cutting.
  const NavGeometry window = StreetNavigation::Window(WrenfieldRoads(), {}, settings.windowHalfSize);
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(window)->PolygonCount());
  state.counters["triangles"] = window.TriangleCount();
}
BENCHMARK(BM_StreetWindowBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshLoadFromCache(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sv_nav_bench";
  // The untimed first call leaves the mesh in the cache folder for the timed calls, which must
  // pass the same geometry, folder and name to find it.
  NavMesh::LoadOrBuild(CityRoads(), {}, dir, "City");
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::LoadOrBuild(CityRoads(), {}, dir, "City")->TileCount());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavMeshLoadFromCache)->Unit(benchmark::kMillisecond);

void BM_FleePath500Points(benchmark::State& state) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  GameObject* ground = scene.CreateGameObject("Ground");
  // Half the box's 1 m thickness down, so its top lies at y = 0, level with the streets. At 6000 m
  // across it reaches past the city's outer junctions at 2175 m.
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({6000, 1, 6000});
  scene.Frame(0.02f);
  // The library may call this function several times while it settles on an iteration count; the
  // static keeps the mesh from being built again each time.
  static const auto mesh = NavMesh::Build(CityRoads());
  const TrafficRuntimeSettings settings;
  Random::InitState(3);
  std::vector<Vector3> path;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later iterations seldom pay for allocation.
    path.clear();
    // x = -75 is the street of column 14 (-2175 + 14 * 150), and z = 1.5 lies between the
    // junctions at -75 and 75, so the point is on a road in mid-block.
    FleePathBuilder::Build(mesh.get(), NavQueryFilter::RoadOnly(), settings, {-75, 0, 1.5f}, {1, 0, 0}, path);
    benchmark::DoNotOptimize(path.data());
  }
  // Counts the last iteration's path only.
  state.counters["points"] = static_cast<double>(path.size());
}
BENCHMARK(BM_FleePath500Points)->Unit(benchmark::kMillisecond);

/// One frame of the cars alone (no physics synchronisation, no scene between frames).
void BM_TrafficCarsFrame(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Random::InitState(1);
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  GameObject* go = scene.CreateGameObject("Traffic");
  auto* runtime = go->AddComponent<TrafficLaneManagerRuntime>();
  runtime->trafficData.push_back(LaneGenerator::Generate(Grid(10, 200.0f, 2)).Map);
  std::vector<TrafficCarTemplate> cars(3);
  cars[0].IsPolice = true;
  // Four wheels per template, at the corners of a 1.6 m by 2.8 m rectangle; the last field is true
  // for the pair at z = 1.4.
  for (TrafficCarTemplate& car : cars)
    for (float x : {-0.8f, 0.8f})
      for (float z : {1.4f, -1.4f}) car.Wheels.push_back({{x, 0.33f, z}, 0.33f, z > 0});
  runtime->vehicleTemplates = cars;
  runtime->settings.maxVehiclePoolSize = static_cast<int>(state.range(0));
  runtime->settings.maxVehiclesToSpawnOnSingleRoad = 100;
  // Runs the scene until the pool is ready. The cap, 12000 frames for 2000 cars, keeps a set-up
  // that never finishes from hanging the run.
  for (int i = 0; i < state.range(0) + 10000 && !runtime->isInitialisationDone; ++i) scene.Frame(0.001f);
  // From here the loop moves the cars itself through TrafficDriver, with no scene frame in
  // between.
  runtime->SetEnabled(false);
  for (auto _ : state) TrafficDriver(*runtime).MoveCars(1.0f / 60.0f);
  state.counters["cars"] = runtime->vehicleObjectsCount;
  // The rate is cars times iterations over time, and kInvert turns it into seconds per car: 2000
  // cars in 400 us give 2e-7, which the console prints as 200n.
  state.counters["ns per car"] = benchmark::Counter(static_cast<double>(runtime->vehicleObjectsCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficCarsFrame)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
