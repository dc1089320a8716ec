// sirenvale-trafficbench: how long the traffic runtime takes per car and frame. Generates a grid of
// streets with the lane generator (or imports a .net.xml network), fills it with a pool of cars watched
// from the middle of the map, lets it settle, then times the runtime's own per-frame work (every car,
// dormant ones included, the blockage and junction rules, recycling, the physics synchronisation; no
// rendering and not the physics step itself). The last line is the figure.
//
//   sirenvale-trafficbench --grid 10x10 --block 200 --lanes 1 --cars 5000 --frames 600 --dt 0.016667
//   sirenvale-trafficbench --net city.net.xml --cars 2000 --frames 600

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "maps/RoadGraph.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/LaneGenerator.h"
#include "traffic/NetXmlImporter.h"
#include "traffic/TrafficDriver.h"
#include "traffic/TrafficLaneManagerRuntime.h"
#include "traffic/TrafficSpawner.h"

namespace {

sv::RoadGraph Grid(int rows, int cols, float block, int lanes) {
  sv::RoadGraph g;
  g.MapName = "Grid";
  g.MapSize = static_cast<float>(std::max(rows, cols)) * block + 200.0f;
  const float x0 = -static_cast<float>(cols - 1) * block * 0.5f, z0 = -static_cast<float>(rows - 1) * block * 0.5f;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      g.Nodes.push_back({r * cols + c, {x0 + static_cast<float>(c) * block, 0.0f, z0 + static_cast<float>(r) * block}});
  auto edge = [&](int a, int b) {
    sv::RoadEdge e;
    e.Id = static_cast<int>(g.Edges.size());
    e.From = a;
    e.To = b;
    e.LanesForward = e.LanesBackward = lanes;
    g.Edges.push_back(e);
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) edge(r * cols + c, r * cols + c + 1);
      if (r + 1 < rows) edge(r * cols + c, (r + 1) * cols + c);
    }
  return g;
}

std::vector<sv::TrafficCarTemplate> Cars() {
  std::vector<sv::TrafficCarTemplate> cars(6);
  for (size_t i = 0; i < cars.size(); ++i) {
    sv::TrafficCarTemplate& car = cars[i];
    car.Name = i == 0 ? "Police" : "Car " + std::to_string(i);
    car.IsPolice = i == 0;
    for (float x : {-0.8f, 0.8f})
      for (float z : {1.4f, -1.4f}) car.Wheels.push_back({{x, 0.33f, z}, 0.33f, z > 0});
  }
  return cars;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Sirenvale traffic benchmark"};
  std::string grid = "10x10", net;
  float block = 200.0f, dt = 0.016667f;
  int lanes = 1, cars = 5000, frames = 600, settle = 300;
  bool withoutScene = false;
  app.add_option("--grid", grid, "Junctions, rows x columns")->capture_default_str();
  app.add_option("--block", block, "Metres between junctions")->capture_default_str();
  app.add_option("--lanes", lanes, "Lanes each way")->capture_default_str();
  app.add_option("--cars", cars, "Cars in the pool")->capture_default_str();
  app.add_option("--frames", frames, "Frames timed")->capture_default_str();
  app.add_option("--settle", settle, "Frames run before timing")->capture_default_str();
  app.add_option("--dt", dt, "Frame time, seconds")->capture_default_str();
  app.add_option("--net", net, "Import this .net.xml network instead of a grid");
  app.add_flag("--without-scene", withoutScene, "Time the runtime alone, the rest of the scene not run between frames");
  CLI11_PARSE(app, argc, argv);
  sv::Log::SetStderrEnabled(false);
  sv::Random::InitState(1);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows as it comes, also through a pipe

  sv::MapTrafficData map;
  if (!net.empty()) {
    sv::NetXmlImporter::Result imported = sv::NetXmlImporter::ImportFile(net);
    if (!imported.Network) {
      std::cerr << imported.Error << "\n";
      return 1;
    }
    map = std::move(imported.Network->Map);
  } else {
    int rows = 0, cols = 0;
    if (std::sscanf(grid.c_str(), "%dx%d", &rows, &cols) != 2 || rows < 2 || cols < 2) {
      std::cerr << "--grid wants RxC, both 2 or more\n";
      return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    map = sv::LaneGenerator::Generate(Grid(rows, cols, block, lanes)).Map;
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("lane generation: %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  int streets = 0, laneCount = 0;
  sv::Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (const sv::TrafficRoadData& road : map.roadData) {
    streets += road.intersectionId < 0;
    laneCount += road.laneCount;
    for (const sv::TrafficLaneData& lane : road.lanes) {
      lo = sv::Vector3::Min(lo, lane.bezier.GetPoint(0));
      hi = sv::Vector3::Max(hi, lane.bezier.GetPoint(0));
    }
  }
  std::printf("network: %d roads (%d streets), %d lanes\n", map.roadCount, streets, laneCount);

  sv::Scene scene;
  scene.AddSystem<sv::PhysicsWorld>();
  sv::GameObject* go = scene.CreateGameObject("Traffic");
  go->GetTransform().SetPosition((lo + hi) * 0.5f);
  auto* runtime = go->AddComponent<sv::TrafficLaneManagerRuntime>();
  runtime->trafficData.push_back(std::move(map));
  runtime->vehicleTemplates = Cars();
  runtime->settings.maxVehiclePoolSize = cars;
  // A bigger pool needs room on every street.
  runtime->settings.maxVehiclesToSpawnOnSingleRoad = std::max(5, 2 * cars / std::max(streets, 1) + 5);
  // The pool fills one car a frame; short frames keep the physics steps between them few.
  for (int i = 0; i < cars + 10000 && !runtime->isInitialisationDone; ++i) scene.Frame(0.001f);
  // Random spots near a full street are often taken: top the pool up to the cars asked for.
  int attempts = cars;
  while (runtime->vehicleObjectsCount < cars && attempts < cars * 20) {
    sv::TrafficSpawner(*runtime).SpawnAttempt();
    ++attempts;
  }
  std::printf("pool: %d cars after %d attempts\n", runtime->vehicleObjectsCount, attempts);
  if (runtime->vehicleObjectsCount == 0) return 1;

  // From here the benchmark runs the runtime's frame itself, timed, and the rest of the scene untimed.
  runtime->SetEnabled(false);
  const double fixed = 0.02;
  double accumulator = 0.0;
  double logic = 0.0, sync = 0.0;
  auto step = [&](bool timed) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    accumulator += dt;
    while (accumulator >= fixed) {
      sv::TrafficDriver(*runtime).PhysicsStep();
      accumulator -= fixed;
    }
    sv::TrafficDriver(*runtime).MoveCars(dt);
    const auto t1 = Clock::now();
    sv::TrafficDriver(*runtime).SyncPhysics();
    const auto t2 = Clock::now();
    if (timed) {
      logic += std::chrono::duration<double, std::nano>(t1 - t0).count();
      sync += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    if (!withoutScene || !timed) scene.Frame(dt);
  };
  for (int i = 0; i < settle; ++i) step(false);
  logic = sync = 0.0;
  for (int i = 0; i < frames; ++i) step(true);
  const double spent = logic + sync;
  const double carUpdates = static_cast<double>(runtime->vehicleObjectsCount) * frames;
  std::printf("modes now: %d %d %d %d %d\n", runtime->calcMode0Count, runtime->calcMode1Count, runtime->calcMode2Count,
              runtime->calcMode3Count, runtime->calcMode4Count);
  std::printf("per frame: %.3f ms for %d cars\n", spent / frames / 1e6, runtime->vehicleObjectsCount);
  std::printf("of which the cars: %.1f ns and the physics synchronisation: %.1f ns per car-update\n",
              logic / carUpdates, sync / carUpdates);
  std::printf("ns per car-update: %.1f\n", spent / carUpdates);
  return 0;
}
