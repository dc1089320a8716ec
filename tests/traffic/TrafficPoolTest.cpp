/*
 * Checks how the traffic runtime fills its pool of cars and looks after what belongs to it:
 * watched positions, maps, driver names and sparks. The tests build a small road graph, turn it
 * into lanes, adjust the settings through a callback and, where cars are needed, call StartUp
 * before reading the runtime's public state. Watched positions hold spawning back nearby, so tests
 * that want a full street pass a position 5 km away from it. CheckOccupancyInvariants is called
 * after spawning and after map changes, where the lane lists could fall out of step with the cars.
 */
#include <gtest/gtest.h>

#include <map>

#include "TrafficFixture.h"
#include "platform/core/Log.h"
#include "traffic/AICarHandler.h"

namespace sv::test {
namespace {

using TrafficPoolTest = TrafficFixture;

/// A straight 1.2 km street along x (one lane each way) between two dead ends.
RoadGraph LongStreet() {
  RoadGraph g;
  AddEdge(g, AddNode(g, {-600, 0, 0}), AddNode(g, {600, 0, 0}));
  return g;
}

TEST_F(TrafficPoolTest, TheComparisonValuesAreTheDistancesTimesAHundred) {
  Make(Lanes(LongStreet()));
  Frames(1);
  // These limits are compared with squared metres, so they take effect at 50 m, 100 m, about 141 m
  // and about 224 m.
  EXPECT_FLOAT_EQ(runtime->calcMode0DistanceSqr, 2500.0f);
  EXPECT_FLOAT_EQ(runtime->calcMode1DistanceSqr, 10000.0f);
  EXPECT_FLOAT_EQ(runtime->calcMode2DistanceSqr, 20000.0f);
  EXPECT_FLOAT_EQ(runtime->recycleDistanceSqr, 50000.0f);
  EXPECT_EQ(TrafficLaneManagerRuntime::instance, runtime);
}

TEST_F(TrafficPoolTest, TheFirstFiveAttemptsArePoliceEvenWhenTheyFail) {
  // Watched from the middle of a 40 m street: every spot is too close, so nothing spawns.
  RoadGraph g;
  AddEdge(g, AddNode(g, {-20, 0, 0}), AddNode(g, {20, 0, 0}));
  Make(Lanes(g), [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 8; });
  StartUp();
  // The counter goes up per attempt, not per car: it reaches 5 although the pool stays empty. If
  // only successes counted, a street with no free spot would keep asking for police.
  EXPECT_EQ(runtime->totalCopsSpawned, 5);
  EXPECT_EQ(runtime->vehicleObjectsCount, 0);
}

TEST_F(TrafficPoolTest, PoliceFirstThenOnlyTheCivilianTemplates) {
  Make(Lanes(LongStreet()), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 30;
    // Raised because the whole pool has to fit on one street; with the fixture's own limit the
    // street stops at 5 cars.
    s.maxVehiclesToSpawnOnSingleRoad = 100;
  }, {0, 0, 5000});
  StartUp();
  ASSERT_GE(runtime->vehicleObjectsCount, 20);
  std::map<std::string, int> kinds;
  int police = 0;
  for (const VehicleTrafficData& car : runtime->vehicleObjects) {
    ++kinds[car.vehicleObj->Name()];
    police += car.carHandler->isPoliceVehicle;
  }
  EXPECT_EQ(kinds["Police"], police);
  EXPECT_LE(police, 5);
  EXPECT_GT(kinds["Car 1"], 0);
  EXPECT_GT(kinds["Car 2"], 0);
  // The lookups above insert a missing name with a count of 0, so "Police" is a key even when all
  // police attempts failed. A fourth key would mean a car from some other template.
  EXPECT_EQ(kinds.size(), 3u);
  // The police attempts come first, so the police cars are the first in the pool.
  for (int id = 0; id < runtime->vehicleObjectsCount; ++id)
    EXPECT_EQ(runtime->vehicleObjects[static_cast<size_t>(id)].carHandler->isPoliceVehicle, id < police);
}

TEST_F(TrafficPoolTest, NoCarSpawnsNearAWatchedPositionOrOnTopOfAnother) {
  Make(Lanes(LongStreet()), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 60;
    s.maxVehiclesToSpawnOnSingleRoad = 1000;
  });
  StartUp();
  ASSERT_GT(runtime->vehicleObjectsCount, 20);
  for (const VehicleTrafficData& car : runtime->vehicleObjects) {
    // The runtime itself sits at the origin and is watched: nothing within 100 m.
    EXPECT_GE(car.wantedPosition.SqrMagnitude(), 10000.0f);
  }
  // Each lane lists its cars from the front one backwards, so progress falls as the index rises.
  // Progress is a fraction of the lane: 0.50 and 0.48 on a 1200 m lane are 24 m apart. A pair in
  // the wrong order gives a negative gap and fails as well.
  for (const TrafficRoadData& road : runtime->activeMapTrafficData->roadData)
    for (const TrafficLaneData& lane : road.lanes)
      for (size_t i = 1; i < lane.activeAiVehicles.size(); ++i) {
        const float gap = (lane.activeAiVehicles[i - 1].vehicleProgress - lane.activeAiVehicles[i].vehicleProgress) *
                          lane.bezier.CachedLength;
        EXPECT_GT(gap, 10.0f);
      }
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");
}

TEST_F(TrafficPoolTest, ARoadWithEnoughCarsIsNotSpawnedOn) {
  Make(Lanes(LongStreet()), [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 40; }, {0, 0, 5000});
  StartUp();
  // One street (5 cars at most) and two dead-end loops, which are junctions.
  EXPECT_EQ(runtime->vehicleObjectsCount, 5);
  // Passing true still leaves the car limit in force: the full street drops out, and the dead-end
  // loops are not offered either.
  EXPECT_TRUE(runtime->GetValidSpawnRoadIds(true).empty());
}

TEST_F(TrafficPoolTest, SpawnRoadsFollowTheFirstWatchedPosition) {
  // With no cars in the pool, the car limit per road cannot affect which roads are listed.
  Make(Lanes(Grid(3, 3, 150.0f)), [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 0; });
  StartUp();
  runtime->ClearMonitoredTransforms();
  EXPECT_TRUE(runtime->GetValidSpawnRoadIds(true).empty());
  // With nothing watched there is no road to pick, and -1 says so; callers must not use it as an
  // index.
  EXPECT_EQ(runtime->GetRandomValidSpawnRoadId(true), -1);
  runtime->AddMonitoredTransform(Probe({-150, 0, -150}));
  runtime->AddMonitoredTransform(Probe({150, 0, 150}));
  const std::vector<int> all = runtime->GetValidSpawnRoadIds(true);
  const std::vector<int> far = runtime->GetValidSpawnRoadIds(false);
  EXPECT_LT(far.size(), all.size());
  for (int id : far) {
    // A road counts as far only if both ends of its first lane, curve points 0 and 3, are more
    // than 100 m from the first probe. The second probe is added to show that the list is built
    // around the first.
    const LaneBezierHandler& lane0 = runtime->activeMapTrafficData->roadData[static_cast<size_t>(id)].lanes[0].bezier;
    EXPECT_GT((lane0.GetPoint(0) - Vector3{-150, 0, -150}).SqrMagnitude(), 10000.0f);
    EXPECT_GT((lane0.GetPoint(3) - Vector3{-150, 0, -150}).SqrMagnitude(), 10000.0f);
  }
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  runtime->activeMapTrafficData->roadData[static_cast<size_t>(all[0])].roadClosed = true;
  // Closing a road takes out exactly that one and leaves the others available.
  EXPECT_EQ(runtime->GetValidSpawnRoadIds(true).size(), all.size() - 1);
}

TEST_F(TrafficPoolTest, MonitoredTransformsAreAddedRemovedAndCleared) {
  Make(Lanes(LongStreet()));
  Transform* a = Probe({});
  Transform* b = Probe({});
  LogCapture log;
  runtime->AddMonitoredTransform(nullptr);
  EXPECT_EQ(log.Count("Failed to add null transform to traffic monitored transforms!"), 1);
  runtime->AddMonitoredTransform(a);
  runtime->AddMonitoredTransform(b);
  runtime->AddMonitoredTransform(a);
  // The null was refused, but the second add of the same transform was kept, which makes three
  // entries: a, b, a.
  EXPECT_EQ(runtime->cachedTrafficMonitoredTransformCount, 3);
  runtime->RemoveMonitoredTransform(a);
  // One call removes both entries of a, so adds and removes do not need to be paired.
  ASSERT_EQ(runtime->cachedTrafficMonitoredTransformCount, 1);
  EXPECT_EQ(runtime->trafficMonitoredTransforms[0].Get(), b);
  runtime->ClearMonitoredTransforms();
  EXPECT_EQ(runtime->cachedTrafficMonitoredTransformCount, 0);
  EXPECT_TRUE(runtime->trafficMonitoredTransforms.empty());
}

TEST_F(TrafficPoolTest, AMapOutOfRangeIsRefusedAndMapsSwitchWithTheirCars) {
  Make(Lanes(LongStreet()), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 12;
    s.maxVehiclesToSpawnOnSingleRoad = 50;
  }, {0, 0, 5000});
  runtime->trafficData.push_back(Lanes(Grid(2, 3, 120.0f)));
  StartUp();
  EXPECT_EQ(runtime->mapCount, 2);
  LogCapture log;
  // Map numbers start at 0, so with two maps 2 is the first one out of range. The active map stays
  // as it was.
  runtime->SetActiveMap(2);
  EXPECT_EQ(log.Count("Could not switch to map 2! Only 2 maps are setup!"), 1);
  EXPECT_EQ(runtime->cachedActiveMap, 0);
  // Closed on purpose before leaving map 0, to see that coming back to the map opens the road
  // again.
  runtime->activeMapTrafficData->roadData[0].roadClosed = true;
  const int cars = runtime->vehicleObjectsCount;
  runtime->SetActiveMap(1);
  EXPECT_EQ(runtime->cachedActiveMap, 1);
  EXPECT_EQ(runtime->activeMapTrafficData, &runtime->trafficData[1]);
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");
  Frames(120);
  // The cars move to the new map with the switch: none are lost or added, even after two seconds'
  // worth of frames at 60 per second.
  EXPECT_EQ(runtime->vehicleObjectsCount, cars);
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");
  runtime->SetActiveMap(0);
  EXPECT_FALSE(runtime->trafficData[0].roadData[0].roadClosed);
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");
}

TEST_F(TrafficPoolTest, DriverNamesComeFromTheTables) {
  Make(Lanes(LongStreet()));
  bool male = true;
  // Empty tables give an empty name rather than an out-of-range pick.
  EXPECT_EQ(runtime->GetRandomDriverName(male), "");
  runtime->driverForenames = {"Ada", "Ben"};
  // Matched to the forenames by index: Ada is false, Ben is true. The flag comes back through the
  // reference argument.
  runtime->driverIsMaleForename = {false, true};
  runtime->driverSurnames = {"Moss"};
  std::map<std::string, bool> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string name = runtime->GetRandomDriverName(male);
    seen[name] = male;
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen["Ada Moss"]);
  EXPECT_TRUE(seen["Ben Moss"]);
}

TEST_F(TrafficPoolTest, SparksAreReusedOldestFirstAndTrafficSwitchesOff) {
  Make(Lanes(LongStreet()), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 4;
    s.sparkPoolSize = 2;
  }, {0, 0, 5000});
  runtime->hitParticle = "Spark";
  StartUp();
  ASSERT_EQ(runtime->sparkPool.size(), 2u);
  EXPECT_FALSE(runtime->sparkPool[0].obj->ActiveSelf());
  runtime->DoSpark({1, 2, 3});
  runtime->DoSpark({4, 5, 6});
  // The pool is a ring of two: the sparks go to slots 0, 1 and 0 again, so the third takes over
  // the oldest. The active id then stands at 1, the slot to be used next.
  runtime->DoSpark({7, 8, 9});
  EXPECT_TRUE(runtime->sparkPool[0].obj->ActiveSelf());
  EXPECT_EQ(runtime->sparkPool[0].obj->GetTransform().Position(), Vector3(7, 8, 9));
  EXPECT_EQ(runtime->sparkPool[1].obj->GetTransform().Position(), Vector3(4, 5, 6));
  EXPECT_EQ(runtime->activeSparkPoolId, 1);

  runtime->SetTrafficActive(false);
  for (const VehicleTrafficData& car : runtime->vehicleObjects) {
    EXPECT_FALSE(car.vehicleObj->ActiveSelf());
    EXPECT_TRUE(car.canBeRecycled);
  }
  const Vector3 before = runtime->vehicleObjects[0].wantedPosition;
  // While traffic is off, updates must leave the cars' positions alone.
  Frames(30);
  EXPECT_EQ(runtime->vehicleObjects[0].wantedPosition, before);
  runtime->SetTrafficActive(true);
  EXPECT_TRUE(runtime->vehicleObjects[0].vehicleObj->ActiveSelf());
}

}  // namespace
}  // namespace sv::test
