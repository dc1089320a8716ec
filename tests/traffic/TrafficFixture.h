#pragma once
// A headless scene with physics and a traffic runtime over a network generated from a road graph in
// code, stepped at a fixed frame time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestRoadGraphs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/LaneBlockage.h"
#include "traffic/LaneGenerator.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv::test {

/// A police car and civilian cars named "Car 1", "Car 2", ...
inline std::vector<TrafficCarTemplate> TestCars(int count) {
  std::vector<TrafficCarTemplate> cars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TrafficCarTemplate& car = cars[static_cast<size_t>(i)];
    car.Name = i == 0 ? "Police" : "Car " + std::to_string(i);
    car.IsPolice = i == 0;
    car.Colours = {Color(0.2f, 0.3f, 0.8f)};
    for (float x : {-0.8f, 0.8f})
      for (float z : {1.4f, -1.4f}) car.Wheels.push_back({{x, 0.33f, z}, 0.33f, z > 0});
  }
  return cars;
}

inline MapTrafficData Lanes(const RoadGraph& graph) { return LaneGenerator::Generate(graph).Map; }

/// The gap in metres from each on-rails car to the car ahead of it on its lane or, for the front car of a
/// lane, to the rearmost car on each successor; the smallest over the network.
inline float SmallestGap(TrafficLaneManagerRuntime& rt, std::string* where = nullptr) {
  MapTrafficData& map = *rt.activeMapTrafficData;
  float smallest = Mathf::Infinity;
  for (TrafficRoadData& road : map.roadData)
    for (TrafficLaneData& lane : road.lanes) {
      std::vector<float> at;
      for (const AIVehicleLaneData& e : lane.activeAiVehicles)
        if (rt.vehicleObjects[static_cast<size_t>(e.vehicleId)].isOnRoad) at.push_back(e.vehicleProgress);
      std::sort(at.begin(), at.end());
      const float length = LaneBlockage::Length(lane);
      for (size_t i = 1; i < at.size(); ++i) smallest = std::min(smallest, (at[i] - at[i - 1]) * length);
      if (at.empty()) continue;
      for (const JointLaneData& next : lane.jointLanes) {
        TrafficLaneData& n = rt.GetLane(next);
        float rear = Mathf::Infinity;
        for (const AIVehicleLaneData& e : n.activeAiVehicles)
          if (rt.vehicleObjects[static_cast<size_t>(e.vehicleId)].isOnRoad) rear = std::min(rear, e.vehicleProgress);
        if (rear == Mathf::Infinity) continue;
        const float gap = (1.0f - at.back()) * length + rear * LaneBlockage::Length(n);
        if (gap < smallest && where)
          *where = "road " + std::to_string(road.roadId) + " lane " + std::to_string(lane.laneId) + " len " +
                   std::to_string(length) + " front " + std::to_string(at.back()) + " next " +
                   std::to_string(next.roadId) + "/" + std::to_string(next.laneId) + " len " +
                   std::to_string(LaneBlockage::Length(n)) + " rear " + std::to_string(rear) + " cars on next " +
                   std::to_string(n.activeAiVehicles.size());
        smallest = std::min(smallest, gap);
      }
    }
  return smallest;
}

class TrafficFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  TrafficLaneManagerRuntime* runtime = nullptr;

  void SetUp() override { Random::InitState(7); }

  /// A runtime over `map` at `at` (its own position is watched from start-up on), three templates.
  TrafficLaneManagerRuntime& Make(MapTrafficData map, const std::function<void(TrafficRuntimeSettings&)>& tune = {},
                                  Vector3 at = {}) {
    GameObject* go = scene.CreateGameObject("Traffic");
    go->GetTransform().SetPosition(at);
    runtime = go->AddComponent<TrafficLaneManagerRuntime>();
    runtime->trafficData.push_back(std::move(map));
    runtime->vehicleTemplates = TestCars(3);
    runtime->settings.playerLayer = Layers::GetMask({"Player"});
    if (tune) tune(runtime->settings);
    return *runtime;
  }
  /// Frames until the start-up routine has finished.
  void StartUp() {
    for (int i = 0; i < 200000 && !runtime->isInitialisationDone; ++i) scene.Frame(kDt);
    ASSERT_TRUE(runtime->isInitialisationDone);
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  TrafficLaneData& LaneOf(const VehicleTrafficData& car) { return runtime->GetLane({car.activeRoadId, car.activeLaneId}); }
  AIVehicleLaneData& EntryOf(const VehicleTrafficData& car) {
    return LaneOf(car).activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
  }
  Transform* Probe(Vector3 at) {
    GameObject* go = scene.CreateGameObject("Probe");
    go->GetTransform().SetPosition(at);
    return &go->GetTransform();
  }
};

}  // namespace sv::test
