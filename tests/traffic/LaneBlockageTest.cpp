#include <gtest/gtest.h>

#include "TestRoadGraphs.h"
#include "traffic/LaneBlockage.h"
#include "traffic/LaneCurveBuilder.h"

namespace sv::test {
namespace {

/// Road 0: a 100 m street heading east along z = 0 into road 1, a junction of four 20 m paths (path 0
/// waits for a clear junction, path 3 never makes anyone wait, paths 1 and 2 overlap), then road 2.
class LaneBlockageTest : public ::testing::Test {
 protected:
  TrafficRuntimeSettings s;
  MapTrafficData map;
  std::vector<VehicleTrafficData> cars;
  std::vector<Vector3> monitored;
  LaneBlockage rules{s, map, cars, monitored};

  void SetUp() override {
    map.roadData.resize(3);
    for (int r = 0; r < 3; ++r) map.roadData[static_cast<size_t>(r)].roadId = r;
    map.roadData[1].intersectionId = 0;
    AddLane(0, {0, 0, 0}, {100, 0, 0});
    for (int i = 0; i < 4; ++i) AddLane(1, {100, 0, static_cast<float>(i) * 5}, {120, 0, static_cast<float>(i) * 5});
    AddLane(2, {120, 0, 0}, {220, 0, 0});
    for (int i = 0; i < 4; ++i) Link({0, 0}, {1, i});
    for (int i = 0; i < 4; ++i) Link({1, i}, {2, 0});
    TrafficRoadData& junction = map.roadData[1];
    junction.lanes[0].waitForClearIntersection = true;
    junction.lanes[3].dontWaitForThisLane = true;
    junction.lanes[1].startOverlappingLanes = {{1, 2}};
    junction.lanes[2].endOverlappingLanes = {{1, 1}};
    for (TrafficRoadData& road : map.roadData) road.laneCount = static_cast<int32_t>(road.lanes.size());
    map.roadCount = 3;
  }
  void AddLane(int road, Vector3 a, Vector3 b) {
    TrafficRoadData& r = map.roadData[static_cast<size_t>(road)];
    TrafficLaneData& lane = r.lanes.emplace_back();
    lane.roadId = road;
    lane.laneId = static_cast<int32_t>(r.lanes.size() - 1);
    LaneCurveBuilder::Straight(lane, a, b);
  }
  void Link(JointLaneData from, JointLaneData to) {
    TrafficLaneData& lane = Lane(from);
    lane.jointLanes.push_back(to);
    lane.jointLaneCount = static_cast<int32_t>(lane.jointLanes.size());
  }
  TrafficLaneData& Lane(JointLaneData a) {
    return map.roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)];
  }
  /// A car on lane `a` at `progress`.
  AIVehicleLaneData& Put(JointLaneData a, float progress, BlockageType reason = BlockageType::None) {
    cars.emplace_back();
    TrafficLaneData& lane = Lane(a);
    AIVehicleLaneData& e = lane.activeAiVehicles.emplace_back(static_cast<int>(cars.size() - 1), progress, 0.0f, 1);
    e.lastBlockageReason = reason;
    lane.totalActiveAiVehicles++;
    return e;
  }
};

TEST_F(LaneBlockageTest, TheStretchIsOpenAtBothEndsAndTheCarAheadPassesOnThePlayer) {
  Put({0, 0}, 0.5f);
  EXPECT_EQ(rules.GetBlockageState(Lane({0, 0}), 0.45f, 0.55f), BlockageType::Ai);
  EXPECT_EQ(rules.GetBlockageState(Lane({0, 0}), 0.5f, 0.6f), BlockageType::None);
  EXPECT_EQ(rules.GetBlockageState(Lane({0, 0}), 0.4f, 0.5f), BlockageType::None);
  Lane({0, 0}).activeAiVehicles[0].lastBlockageReason = BlockageType::Player;
  EXPECT_EQ(rules.GetBlockageState(Lane({0, 0}), 0.45f, 0.55f), BlockageType::Player);
}

TEST_F(LaneBlockageTest, CarsOffTheRoadBlockOnlyWhenTheSettingSaysSo) {
  Put({0, 0}, 0.5f);
  cars[0].isOnRoad = false;
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.45f, 1, 1.0f), BlockageType::Ai);
  s.stopForOffRoadCars = false;
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.45f, 1, 1.0f), BlockageType::None);
}

TEST_F(LaneBlockageTest, AStretchPastTheLaneEndSeesTheFirstSpacingOfEverySuccessor) {
  Put({1, 3}, 0.4f);  // 8 m into a path the car may not even take
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.95f, 1, 1.0f), BlockageType::None);  // nobody watched
  monitored.push_back({0, 0, 500});
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.95f, 1, 1.0f), BlockageType::Ai);
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.85f, 1, 1.0f), BlockageType::None);
  Lane({1, 3}).activeAiVehicles[0].vehicleProgress = 0.6f;  // 12 m in: beyond its first spacing
  EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.95f, 1, 1.0f), BlockageType::None);
}

TEST_F(LaneBlockageTest, ThePlayerBlocksWithinTheBandAheadAndIsBehindInTheDoubleBand) {
  const struct {
    Vector3 player;
    int mode;
    BlockageType expected;
  } cases[] = {
      {{55, 0, 1.9f}, 0, BlockageType::Player},    // ahead, 1.9 m off the centre line
      {{55, 0, -1.9f}, 0, BlockageType::Player},
      {{55, 0, 2.1f}, 0, BlockageType::None},      // just outside the band
      {{55, 0, 1.9f}, 1, BlockageType::None},      // player tests only at detail level 0
      {{65, 0, 0.0f}, 0, BlockageType::None},      // beyond the stretch (50..60 m)
      {{50, 0, 0.0f}, 0, BlockageType::Player},    // level with the car counts as ahead first
      {{20, 0, 3.9f}, 0, BlockageType::PlayerBehind},  // behind: 4 m band, no length limit
      {{-300, 0, -3.9f}, 0, BlockageType::PlayerBehind},
      {{20, 0, 4.1f}, 0, BlockageType::None},
  };
  for (const auto& c : cases) {
    monitored = {c.player};
    EXPECT_EQ(rules.CheckBlockage(Lane({0, 0}), 0.5f, c.mode, 1.0f), c.expected)
        << c.player.x << ", " << c.player.z << " mode " << c.mode;
  }
}

TEST_F(LaneBlockageTest, JunctionPathsWaitByTheirFlagsAndOverlaps) {
  const AIVehicleLaneData asker(99, 1.0f, 0.0f, 1);
  const float dist = 10.0f / 20.0f;
  const struct {
    int path;
    int occupied;  // junction path with a car on it, -1 for none
    bool allowed;
  } cases[] = {
      {1, -1, true},  {1, 2, false}, {2, 1, false}, {1, 3, true},  {1, 0, false},  // overlap and wait-for-clear
      {0, 3, true},   {0, 1, false}, {0, 0, false},                                 // wait for a clear junction
      {3, 1, true},   {3, 0, true},                                                  // never waits
  };
  for (const auto& c : cases) {
    for (TrafficLaneData& lane : map.roadData[1].lanes) {
      lane.activeAiVehicles.clear();
      lane.totalActiveAiVehicles = 0;
    }
    // Cars well into their paths, out of the asking car's way along its own path.
    if (c.occupied >= 0) Put({1, c.occupied}, 0.9f);
    EXPECT_EQ(rules.CanJoinLane(Lane({1, c.path}), asker, dist, true), c.allowed)
        << "path " << c.path << " with a car on " << c.occupied;
  }
}

TEST_F(LaneBlockageTest, StreetsNeedAClearFirstSpacingAndClosedRoadsAreNeverEntered) {
  const AIVehicleLaneData asker(99, 1.0f, 0.0f, 2);
  TrafficLaneData& street = Lane({2, 0});
  const float dist = 10.0f / 100.0f;
  EXPECT_TRUE(rules.CanJoinLane(street, asker, dist, true));
  // The player in the first spacing counts whatever the asking car's detail level.
  monitored = {{125, 0, 0.5f}};
  EXPECT_FALSE(rules.CanJoinLane(street, asker, dist, true));
  monitored.clear();
  Put({2, 0}, 0.05f);
  EXPECT_FALSE(rules.CanJoinLane(street, asker, dist, true));
  street.activeAiVehicles[0].vehicleProgress = 0.15f;
  EXPECT_TRUE(rules.CanJoinLane(street, asker, dist, true));
  map.roadData[2].roadClosed = true;
  EXPECT_FALSE(rules.CanJoinLane(street, asker, dist, true));
}

TEST_F(LaneBlockageTest, AJunctionPathMustBeFreeTwoToOneSpacingsBeforeItsEnd) {
  const AIVehicleLaneData asker(99, 1.0f, 0.0f, 1);
  TrafficLaneData& path = Lane({1, 3});
  s.distanceBetweenVehicles = 5.0f;
  const float dist = 5.0f / 20.0f;  // a 5 m spacing on the 20 m path: the stretch is 10..15 m
  Put({1, 3}, 0.6f);
  EXPECT_FALSE(rules.CanJoinLane(path, asker, dist, true));
  path.activeAiVehicles[0].vehicleProgress = 0.8f;
  EXPECT_TRUE(rules.CanJoinLane(path, asker, dist, true));
}

TEST_F(LaneBlockageTest, AShortPathWaitsUntilTheCarThatMergedAheadHasMovedOn) {
  // Paths shorter than a spacing: the stretch before the end tests nothing, the first spacing does.
  s.distanceBetweenVehicles = 25.0f;
  const AIVehicleLaneData asker(99, 1.0f, 0.0f, 1);
  monitored.push_back({0, 0, 500});
  Put({2, 0}, 0.02f);
  EXPECT_FALSE(rules.CanJoinLane(Lane({1, 3}), asker, 25.0f / 20.0f, true));
  Lane({2, 0}).activeAiVehicles[0].vehicleProgress = 0.3f;
  EXPECT_TRUE(rules.CanJoinLane(Lane({1, 3}), asker, 25.0f / 20.0f, true));
}

TEST(LaneBandTest, TheBandIsTheStripEitherSideOfTheLine) {
  const Vector3 c{0, 0, 0}, right{1, 0, 0};
  EXPECT_TRUE(LaneBlockage::InBand({1.9f, 0, 50}, c, right, 2.0f));
  EXPECT_TRUE(LaneBlockage::InBand({-1.9f, 0, -50}, c, right, 2.0f));
  EXPECT_FALSE(LaneBlockage::InBand({2.1f, 0, 0}, c, right, 2.0f));
  EXPECT_TRUE(LaneBlockage::InBand({2.0f, 7, 0}, c, right, 2.0f));  // height does not count
}

}  // namespace
}  // namespace sv::test
