/*
 * Runs cars over small generated networks and checks how they drive, queue, stop and get recycled.
 * Most tests tune the settings in Make, wait for StartUp, then step frames and read each car's
 * lane entry for its speed and progress. Where a player matters, a probe replaces or joins the
 * runtime's own watched position, and distance to the watched positions decides a car's
 * calculation mode and whether it can be recycled. The long runs call CheckOccupancyInvariants
 * every frame, so a broken lane list is caught in the frame where it first shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TrafficFixture.h"
#include "traffic/AICarHandler.h"
#include "traffic/LaneBlockage.h"
#include "traffic/TrafficDriver.h"

namespace sv::test {
namespace {

using TrafficDrivingTest = TrafficFixture;

TEST(JunctionSpeedTest, CarsSlowFromThirtyMetresToFiveBeforeAJunction) {
  TrafficRuntimeSettings s;
  const struct {
    float remaining;
    float limit;
  } cases[] = {{100, 20}, {30, 20}, {20, 13.2f}, {17.5f, 11.5f}, {5, 3}, {2, 3}, {0, 3}};
  for (const auto& c : cases) EXPECT_NEAR(TrafficDriver::JunctionSpeedLimit(c.remaining, s), c.limit, 1e-4f) << c.remaining;
  // With the start of slowing at 5 m too, there is no stretch left to slow over, and the full 20
  // applies even 1 m from the end.
  s.intersectionSlowStartDistance = 5.0f;
  EXPECT_FLOAT_EQ(TrafficDriver::JunctionSpeedLimit(1.0f, s), 20.0f);
}

TEST_F(TrafficDrivingTest, CarsQueueWithoutTouchingThroughABusyJunctionFor10000Frames) {
  Make(Lanes(Star({0, 90, 180, 270}, 120.0f)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 40;
    s.maxVehiclesToSpawnOnSingleRoad = 20;
    s.calcMode1Distance = 100.0f;
  }, {0, 0, 3000});
  StartUp();
  ASSERT_GE(runtime->vehicleObjectsCount, 24);
  int throughJunction = 0;
  // Sized once from the count after start-up, so the loop relies on the pool not growing. The -1
  // makes a car that is already in the junction count on the first frame.
  std::vector<int> lastRoad(static_cast<size_t>(runtime->vehicleObjectsCount), -1);
  for (int frame = 0; frame < 10000; ++frame) {
    Frames(1);
    std::string where;
    const float gap = SmallestGap(*runtime, &where);
    ASSERT_GT(gap, 5.0f) << "frame " << frame << " " << where;
    ASSERT_EQ(runtime->CheckOccupancyInvariants(), "") << "frame " << frame;
    for (int id = 0; id < runtime->vehicleObjectsCount; ++id) {
      const int road = runtime->vehicleObjects[static_cast<size_t>(id)].activeRoadId;
      if (road != lastRoad[static_cast<size_t>(id)] && runtime->activeMapTrafficData->roadData[static_cast<size_t>(road)].intersectionId == 0)
        ++throughJunction;
      lastRoad[static_cast<size_t>(id)] = road;
    }
  }
  // Traffic flows: cars keep passing through the crossing.
  EXPECT_GT(throughJunction, 100);
}

TEST_F(TrafficDrivingTest, ABlockedCarStopsAtOnceHonksNowAndThenAndPullsAwayWhenFreed) {
  RoadGraph g;
  AddEdge(g, AddNode(g, {-500, 0, 0}), AddNode(g, {500, 0, 0}));
  Make(Lanes(g), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 1;
    s.forceSpawnCopNumber = 0;
  }, {0, 0, 5000});
  StartUp();
  VehicleTrafficData& car = runtime->vehicleObjects[0];
  Frames(120);
  // Used only before the next frame. Later checks call EntryOf again, which finds the entry from
  // the car's current lane and index.
  AIVehicleLaneData& entry = EntryOf(car);
  ASSERT_GT(entry.vehicleSpeed, 10.0f);
  // The player steps into the lane 6 m ahead of the car, which is at detail level 0 now.
  runtime->ClearMonitoredTransforms();
  // The car may be heading east or west, so the 6 m are laid out along its own facing.
  const Quaternion facing = car.wantedRotation;
  Transform* player = Probe(car.wantedPosition + facing * Vector3{0, 0, 6});
  runtime->AddMonitoredTransform(player);
  Frames(1);
  EXPECT_EQ(car.activeBlockage, BlockageType::Player);
  // Exactly zero after a single frame: the car is stopped outright, not braked down.
  EXPECT_EQ(EntryOf(car).vehicleSpeed, 0.0f);
  const float firstWait = EntryOf(car).timeUntilHornCanBeUsedAgain;
  EXPECT_GE(firstWait, 1.0f);
  EXPECT_LE(firstWait, 10.0f);
  Frames(30);
  EXPECT_NEAR(EntryOf(car).timeUntilHornCanBeUsedAgain, firstWait - 30 * kDt, 1e-3f);
  // Out of the way: 8 m/s² from a standstill.
  player->SetPosition(car.wantedPosition + Vector3{0, 0, 30});
  Frames(30);
  // 30 frames are 0.5 s, so 8 m/s² gives 4 m/s.
  EXPECT_NEAR(EntryOf(car).vehicleSpeed, 30 * kDt * 8.0f, 1e-3f);
}

TEST_F(TrafficDrivingTest, AnOverspeedingDriverSettlesNearOneAndAHalfTimesTheLimit) {
  Make(Lanes(Ring(16, 400.0f)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 1;
    s.forceSpawnCopNumber = 1;  // a police car: no random extra for driver types 3 and 13
  }, {0, 0, 5000});
  StartUp();
  VehicleTrafficData& car = runtime->vehicleObjects[0];
  // 1.5 times the limit of 20 gives the 30 expected below. The ring has no junction, so no slowing
  // for one pulls the average down.
  car.overspeedMultiplier = 1.5f;
  Frames(600);
  float sum = 0.0f;
  // The first 10 s let the speed settle; the next 10 s are averaged, because it may swing around
  // its target.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    sum += EntryOf(car).vehicleSpeed;
  }
  EXPECT_NEAR(sum / 600.0f, 30.0f, 1.0f);
}

TEST_F(TrafficDrivingTest, ADeadEndHoldsItsCarsAtTheEnd) {
  // A one-way street into a dead end: its lane leads nowhere.
  RoadGraph g;
  AddEdge(g, AddNode(g, {0, 0, 0}), AddNode(g, {300, 0, 0}), 1, 0);
  Make(Lanes(g), [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 3; }, {0, 0, 5000});
  StartUp();
  // 40 s is ample: 300 m at 20 m/s takes 15 s, which leaves time for pulling away, slowing down
  // and queueing.
  Frames(60 * 40);
  float front = 0.0f;
  for (const VehicleTrafficData& car : runtime->vehicleObjects) {
    EXPECT_LE(EntryOf(car).vehicleProgress, 1.0f);
    EXPECT_FLOAT_EQ(EntryOf(car).vehicleSpeed, 0.0f);
    // Pool order says nothing about lane order, so the leader is found as the largest progress.
    // Only it has to reach 1; the others wait behind it.
    front = std::max(front, EntryOf(car).vehicleProgress);
  }
  EXPECT_FLOAT_EQ(front, 1.0f);
}

TEST_F(TrafficDrivingTest, FarCarsAreRecycledEveryTenSecondsAndNotWhileAllAreNear) {
  Make(Lanes(Grid(3, 3, 200.0f)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 20;
    s.maxVehiclesToSpawnOnSingleRoad = 10;
  }, {0, 0, 5000});
  StartUp();
  // Everything is far from the watched position: the timer runs and fires after 10 s, then starts over.
  std::vector<int> resets;
  float last = runtime->timeSinceLastRecycle;
  for (int frame = 1; frame <= 250; ++frame) {
    Frames(1, 0.1f);
    // The timer only drops when it starts over. The first drop depends on what start-up left in
    // it, so the test measures the distance between two drops: 101 steps of 0.1 s.
    if (runtime->timeSinceLastRecycle < last) resets.push_back(frame);
    last = runtime->timeSinceLastRecycle;
  }
  ASSERT_GE(resets.size(), 2u);
  EXPECT_EQ(resets[1] - resets[0], 101);
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");

  // Watched from the middle of the map, every car is within mode 2: the timer stands still.
  runtime->ClearMonitoredTransforms();
  runtime->AddMonitoredTransform(Probe({0, 0, 0}));
  runtime->settings.calcMode2Distance = 20000.0f;
  // As a squared distance, 2,000,000 reaches about 1414 m, well past the grid's corners some 283 m
  // from the middle.
  runtime->calcMode2DistanceSqr = 20000.0f * 100.0f;
  // Lets the cars be sorted into modes by the new distance before the timer is read.
  Frames(2, 0.1f);
  const float frozen = runtime->timeSinceLastRecycle;
  Frames(200, 0.1f);
  EXPECT_EQ(runtime->calcMode3Count + runtime->calcMode4Count, 0);
  EXPECT_FLOAT_EQ(runtime->timeSinceLastRecycle, frozen);
}

TEST_F(TrafficDrivingTest, RecycledCarsLandBeyondTheNearZoneOfTheFirstWatchedPosition) {
  Make(Lanes(Grid(4, 4, 150.0f)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 30;
    s.maxVehiclesToSpawnOnSingleRoad = 10;
  }, {0, 0, 0});
  StartUp();
  // Watch one corner: the cars at the far side are recycled, onto roads away from the corner.
  runtime->ClearMonitoredTransforms();
  const Vector3 corner{-225, 0, -225};
  runtime->AddMonitoredTransform(Probe(corner));
  Frames(2);
  // The ids are noted before the call, since recycling may clear the flags.
  std::vector<int> recyclable;
  for (int id = 0; id < runtime->vehicleObjectsCount; ++id)
    if (runtime->vehicleObjects[static_cast<size_t>(id)].canBeRecycled) recyclable.push_back(id);
  ASSERT_FALSE(recyclable.empty());
  runtime->RecycleTrafficVehicles();
  for (int id : recyclable) {
    const VehicleTrafficData& car = runtime->vehicleObjects[static_cast<size_t>(id)];
    const LaneBezierHandler& lane0 = runtime->activeMapTrafficData->roadData[static_cast<size_t>(car.activeRoadId)].lanes[0].bezier;
    // 10000 is 100 m squared, measured from the start of the road's lane 0 and not from the car.
    // An intersectionId of -1 marks a plain street, so no car may land inside a junction.
    EXPECT_GT((lane0.GetPoint(0) - corner).SqrMagnitude(), 10000.0f);
    EXPECT_EQ(runtime->activeMapTrafficData->roadData[static_cast<size_t>(car.activeRoadId)].intersectionId, -1);
  }
  EXPECT_EQ(runtime->CheckOccupancyInvariants(), "");
  const int counted = runtime->calcMode0Count + runtime->calcMode1Count + runtime->calcMode2Count +
                      runtime->calcMode3Count + runtime->calcMode4Count;
  EXPECT_EQ(counted, runtime->vehicleObjectsCount);
}

TEST_F(TrafficDrivingTest, TheOccupancyRulesHoldOverALongRunWithAPlayerDrivingAbout) {
  Make(Lanes(Grid(4, 4, 120.0f, 2)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 60;
    s.maxVehiclesToSpawnOnSingleRoad = 8;
    s.trafficActionWhenHit = ActionWhenHit::StopBecomePhysical;
  }, {0, 0, 0});
  StartUp();
  Transform* player = Probe({});
  // The runtime's own place at the origin stays watched as well, so two positions decide the modes
  // here.
  runtime->AddMonitoredTransform(player);
  for (int frame = 0; frame < 20000; ++frame) {
    // 20000 frames make 10 radians, about 1.6 laps. A radius of 260 m passes just outside the
    // grid's corners, which lie about 255 m from the middle.
    const float a = static_cast<float>(frame) * 0.0005f;
    player->SetPosition({260.0f * std::cos(a), 0, 260.0f * std::sin(a)});
    // 997 is prime, so the remainder below picks a different car from one hit to the next: with 60
    // cars 0, 37, 14 and so on.
    if (frame % 997 == 0 && runtime->vehicleObjectsCount > 0) {
      // Now and then a car is knocked off the rails.
      runtime->vehicleObjects[static_cast<size_t>(frame % runtime->vehicleObjectsCount)].carHandler->DetachVehicleFromRails(true);
    }
    Frames(1);
    ASSERT_EQ(runtime->CheckOccupancyInvariants(), "") << "frame " << frame;
  }
  // Cars knocked off the rails must still be counted in exactly one mode, or the sum would miss
  // the pool's count.
  const int counted = runtime->calcMode0Count + runtime->calcMode1Count + runtime->calcMode2Count +
                      runtime->calcMode3Count + runtime->calcMode4Count;
  EXPECT_EQ(counted, runtime->vehicleObjectsCount);
}

}  // namespace
}  // namespace sv::test
