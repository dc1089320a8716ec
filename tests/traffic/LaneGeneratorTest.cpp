/*
 * Generates lane networks from small road graphs and checks their geometry, their turns and how
 * their lanes are linked. A graph comes from the shared builders or is put together by hand, goes
 * through the generator, and the resulting map is searched by heading rather than by lane number.
 * Roads with an intersectionId of 0 or more are junctions, and their lanes are the paths across;
 * the others are stretches of street. Most cases also run the validator, which returns an empty
 * list for a sound network.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestRoadGraphs.h"
#include "traffic/JunctionBuilder.h"
#include "traffic/LaneGenerator.h"
#include "traffic/LaneNetworkValidator.h"

namespace sv::test {
namespace {

// Keeps the map and drops the generator's warnings, so a test that needs those calls LaneGenerator
// itself.
LaneNetwork Generate(const RoadGraph& g, const LaneGeneratorSettings& s = {}) {
  LaneGenerator::Result r = LaneGenerator::Generate(g, s);
  return {g.MapName, g.MapSize, g.Wraps, std::move(r.Map)};
}

// The pointers lead into the given map, which must outlive them. They keep the order of roadData,
// which lets tests pick a junction by its position.
std::vector<const TrafficRoadData*> Junctions(const MapTrafficData& map) {
  std::vector<const TrafficRoadData*> out;
  for (const TrafficRoadData& road : map.roadData)
    if (road.intersectionId >= 0) out.push_back(&road);
  return out;
}

// Uses the ids directly as indices, so it relies on each road and lane being stored at the
// position its id names.
const TrafficLaneData& LaneAt(const MapTrafficData& map, JointLaneData a) {
  return map.roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)];
}

/// The junction path that leaves the junction heading along `heading` from the lane arriving heading
/// along `arriving` (unit horizontal directions).
const TrafficLaneData* PathBetween(const TrafficRoadData& junction, Vector3 arriving, Vector3 leaving) {
  // Compares the first and last cached directions with the wanted headings. A dot product above
  // 0.99 allows about 8 degrees of deviation, and the first path that fits is returned.
  for (const TrafficLaneData& lane : junction.lanes)
    if (Vector3::Dot(lane.bezier.GetDirection(0) * Vector3::forward(), arriving) > 0.99f &&
        Vector3::Dot(lane.bezier.GetDirection(1) * Vector3::forward(), leaving) > 0.99f)
      return &lane;
  return nullptr;
}

// Looks only in the lists of the first lane, so a mutual overlap has to be asked for in both
// orders. Road ids are not compared; both lanes must belong to the same junction.
bool Overlap(const TrafficLaneData& a, const TrafficLaneData& b) {
  auto in = [&](const std::vector<JointLaneData>& l) {
    return std::any_of(l.begin(), l.end(), [&](const JointLaneData& j) { return j.laneId == b.laneId; });
  };
  return in(a.startOverlappingLanes) || in(a.endOverlappingLanes);
}

// These are headings of travel, not arms: a car arriving with kSouth comes from the north arm.
const Vector3 kNorth{0, 0, 1}, kSouth{0, 0, -1}, kEast{1, 0, 0}, kWest{-1, 0, 0};

TEST(LaneGeneratorTest, AStreetBetweenDeadEndsHasALaneEachWayAndTurnsRoundAtBothEnds) {
  RoadGraph g;
  AddEdge(g, AddNode(g, {0, 0, 0}), AddNode(g, {0, 0, 100}));
  const LaneNetwork net = Generate(g);
  EXPECT_TRUE(LaneNetworkValidator::Check(net).empty());
  // One street and a turning loop at each of its two ends.
  ASSERT_EQ(net.Map.roadCount, 3);
  const TrafficRoadData& street = net.Map.roadData[0];
  ASSERT_EQ(street.laneCount, 2);
  // Northbound on the right (east) half, southbound on the left, 1.5 m short of each dead end's loop.
  const LaneBezierHandler& north = street.lanes[0].bezier;
  // The lane centre is half of a 3.5 m lane from the middle, hence 1.75, and the street stops 5 m
  // short of each node, which leaves 90 of its 100 m.
  EXPECT_EQ(north.GetPosition(0, true), Vector3(1.75f, 0, 5));
  EXPECT_EQ(north.GetPosition(1, true), Vector3(1.75f, 0, 95));
  EXPECT_FLOAT_EQ(street.lanes[0].bezier.CachedLength, 90.0f);
  EXPECT_EQ(north.GetDirection(0.5f), Quaternion::Identity());
  EXPECT_EQ(street.lanes[1].bezier.GetPosition(0, true), Vector3(-1.75f, 0, 95));
  for (const TrafficRoadData* end : Junctions(net.Map)) {
    ASSERT_EQ(end->laneCount, 1);
    EXPECT_EQ(end->lanes[0].bezier.BezierPoints.size(), 2u);
  }
  // The loop at the north end takes the northbound lane into the southbound one.
  const TrafficLaneData& loop = LaneAt(net.Map, street.lanes[0].jointLanes.at(0));
  // Road 0 is the street, so {0, 1} is its southbound lane.
  EXPECT_EQ(loop.jointLanes.at(0), (JointLaneData{0, 1}));
}

TEST(LaneGeneratorTest, AFourWayJunctionTurnsLeftGoesStraightAndTurnsRight) {
  const LaneNetwork net = Generate(Star({0, 90, 180, 270}));
  EXPECT_TRUE(LaneNetworkValidator::Check(net).empty());
  const auto junctions = Junctions(net.Map);
  ASSERT_EQ(junctions.size(), 5u);  // the crossing and four dead ends
  const TrafficRoadData& cross = *junctions[0];
  // Four arms with three movements each; a U-turn would make it more.
  ASSERT_EQ(cross.laneCount, 12);
  // Coming south from the north arm: left is east, straight is south, right is west; in that order.
  const TrafficLaneData* left = PathBetween(cross, kSouth, kEast);
  const TrafficLaneData* straight = PathBetween(cross, kSouth, kSouth);
  const TrafficLaneData* right = PathBetween(cross, kSouth, kWest);
  ASSERT_TRUE(left && straight && right);
  EXPECT_TRUE(straight->bezier.BezierPoints.empty());
  EXPECT_EQ(right->bezier.BezierPoints.size(), 2u);
  const TrafficLaneData* crossing = PathBetween(cross, kWest, kWest);
  const TrafficLaneData* oppositeRight = PathBetween(cross, kNorth, kEast);
  ASSERT_TRUE(crossing && oppositeRight);
  EXPECT_TRUE(Overlap(*straight, *crossing));
  EXPECT_TRUE(Overlap(*crossing, *straight));
  // A left turn cuts across the oncoming straight path, while the two opposite right turns
  // asserted next stay in their own corners.
  EXPECT_TRUE(Overlap(*left, *PathBetween(cross, kNorth, kNorth)));
  EXPECT_FALSE(Overlap(*right, *oppositeRight));
  // Merging into the same exit lane is listed at the end of both paths.
  const TrafficLaneData* intoWest = PathBetween(cross, kWest, kWest);
  ASSERT_TRUE(Overlap(*right, *intoWest));
  EXPECT_TRUE(std::any_of(right->endOverlappingLanes.begin(), right->endOverlappingLanes.end(),
                          [&](const JointLaneData& j) { return j.laneId == intoWest->laneId; }));
  for (const TrafficLaneData& lane : cross.lanes) {
    EXPECT_FALSE(lane.waitForClearIntersection);
    EXPECT_EQ(lane.jointLaneCount, 1);
  }
  // Picks the lane of road 0 that runs towards the crossing. Its three successors are the left,
  // straight and right paths; a lane running outward would have just the loop at the dead end.
  const TrafficLaneData& arriving = LaneAt(net.Map, net.Map.roadData[0].lanes[1].jointLanes.empty()
                                                        ? JointLaneData{0, 0}
                                                        : JointLaneData{0, 1});
  EXPECT_EQ(arriving.jointLaneCount, 3);
}

TEST(LaneGeneratorTest, ATJunctionHasNoStraightOnFromItsStem) {
  const LaneNetwork net = Generate(Star({0, 90, 270}));
  const TrafficRoadData& t = *Junctions(net.Map)[0];
  // Two ways on from each of the three arms. The stem is the north arm, so nothing continues
  // south.
  EXPECT_EQ(t.laneCount, 6);
  EXPECT_TRUE(PathBetween(t, kSouth, kEast));
  EXPECT_TRUE(PathBetween(t, kSouth, kWest));
  EXPECT_FALSE(PathBetween(t, kSouth, kSouth));
  EXPECT_TRUE(PathBetween(t, kWest, kWest));
  EXPECT_TRUE(PathBetween(t, kWest, kNorth));
}

TEST(LaneGeneratorTest, UTurnsOnlyWhereTheLanesLieFarEnoughApart) {
  const LaneNetwork narrow = Generate(Star({0, 90, 180, 270}, 80, 1));
  // With one lane each way the partner lanes are 3.5 m apart and no path carries the waiting flag,
  // which the U-turn below does.
  for (const TrafficLaneData& lane : Junctions(narrow.Map)[0]->lanes) EXPECT_FALSE(lane.waitForClearIntersection);

  // Three lanes each way have their centres 1.75, 5.25 and 8.75 m from the middle, so partners lie
  // 3.5, 10.5 and 17.5 m apart.
  const LaneNetwork wide = Generate(Star({0, 90, 180, 270}, 80, 3));
  EXPECT_TRUE(LaneNetworkValidator::Check(wide).empty());
  const TrafficRoadData& cross = *Junctions(wide.Map)[0];
  const TrafficLaneData* uturn = PathBetween(cross, kSouth, kNorth);
  ASSERT_TRUE(uturn);
  EXPECT_TRUE(uturn->waitForClearIntersection);
  // From the second lane (10.5 m from its partner), not the centre lane (3.5 m).
  EXPECT_NEAR(Vector3::Distance(uturn->bezier.GetPoint(0), uturn->bezier.GetPoint(3)), 10.5f, 0.01f);
}

TEST(LaneGeneratorTest, KeepingLeftMirrorsTheLanesAndTheTurns) {
  LaneGeneratorSettings left;
  left.DriveOnLeft = true;
  const LaneNetwork net = Generate(Star({0, 90, 270}), left);
  EXPECT_TRUE(LaneNetworkValidator::Check(net).empty());
  // Heading south, east is on the left. Keeping left makes that the short turn along the kerb, and
  // the turn to the west has to cross oncoming traffic.
  EXPECT_EQ(JunctionBuilder::Classify(kSouth, kEast, left), JunctionBuilder::Movement::KerbTurn);
  EXPECT_EQ(JunctionBuilder::Classify(kSouth, kWest, left), JunctionBuilder::Movement::FarTurn);
  // The northbound lane of the north arm lies on its west side.
  const TrafficLaneData& north = net.Map.roadData[0].lanes[0];
  EXPECT_NEAR(north.bezier.GetPoint(0).x, -1.75f, 1e-4f);
}

TEST(LaneGeneratorTest, StreetsThatBendIntoEachOtherMeetWithoutAJunction) {
  const LaneNetwork net = Generate(Ring(12, 150.0f, 2));
  // Each node of the ring joins just two streets, so the lanes connect directly: one successor
  // each, starting within a millimetre of where the lane ends.
  EXPECT_TRUE(Junctions(net.Map).empty());
  EXPECT_TRUE(LaneNetworkValidator::Check(net).empty());
  for (const TrafficRoadData& road : net.Map.roadData)
    for (const TrafficLaneData& lane : road.lanes) {
      ASSERT_EQ(lane.jointLaneCount, 1);
      EXPECT_LT(Vector3::Distance(lane.bezier.GetPoint(3), LaneAt(net.Map, lane.jointLanes[0]).bezier.GetPoint(0)),
                1e-3f);
    }
}

TEST(LaneGeneratorTest, AGridIsSoundAndItsCornersBendRound) {
  const LaneNetwork net = Generate(Grid(3, 3, 200.0f, 2));
  // Comparing with an empty list instead of asking for empty() makes a failure print the faults
  // themselves.
  EXPECT_EQ(LaneNetworkValidator::Check(net), std::vector<std::string>{});
  // Of the nine nodes the four corners join two streets and only bend; the centre and the four
  // side nodes are junctions.
  EXPECT_EQ(Junctions(net.Map).size(), 5u);
}

TEST(LaneGeneratorTest, StreetsAcrossAWrappingSeamAreCutAtTheSeamAndJoined) {
  const RoadGraph g = WrappingGrid(3, 100.0f);
  const LaneNetwork net = Generate(g);
  EXPECT_EQ(LaneNetworkValidator::Check(net), std::vector<std::string>{});
  int seams = 0;
  for (const TrafficRoadData& road : net.Map.roadData)
    for (const TrafficLaneData& lane : road.lanes) {
      const Vector3 end = lane.bezier.GetPoint(3);
      // Keeps the eastbound lanes that end on the seam at x = 150. Each must continue at x = -150,
      // on the other side of the map, and the three rows give one such lane each.
      if (std::fabs(end.x - 150.0f) > 1e-3f || lane.bezier.GetDirection(1) * Vector3::forward() != kEast) continue;
      ++seams;
      EXPECT_NEAR(LaneAt(net.Map, lane.jointLanes.at(0)).bezier.GetPoint(0).x, -150.0f, 1e-3f);
    }
  EXPECT_EQ(seams, 3);
  for (const TrafficRoadData& road : net.Map.roadData)
    for (const TrafficLaneData& lane : road.lanes)
      for (int i : {0, 3}) {
        // No lane may reach over the edge of the map; the extra millimetre is for rounding.
        EXPECT_LE(std::fabs(lane.bezier.GetPoint(i).x), 150.001f);
        EXPECT_LE(std::fabs(lane.bezier.GetPoint(i).z), 150.001f);
      }
}

TEST(LaneGeneratorTest, WhereLanesMergeEveryLaneStillHasAWayInAndOut) {
  RoadGraph g;
  const int a = AddNode(g, {0, 0, 0}), b = AddNode(g, {0, 0, 100}), c = AddNode(g, {0, 0, 200});
  AddEdge(g, a, b, 2, 1);
  AddEdge(g, b, c, 1, 3);
  const LaneNetwork net = Generate(g);
  EXPECT_EQ(LaneNetworkValidator::Check(net), std::vector<std::string>{});
  // Index 1 is the middle node, because the dead end at the first node is a junction as well.
  const TrafficRoadData& merge = *Junctions(net.Map)[1];
  // Two northbound lanes into one: the two paths end together and wait for each other.
  int merging = 0;
  // The heading filter leaves out the southbound side, where three lanes also run into one.
  for (const TrafficLaneData& lane : merge.lanes)
    if (lane.bezier.GetDirection(1) * Vector3::forward() == kNorth && !lane.endOverlappingLanes.empty()) ++merging;
  EXPECT_EQ(merging, 2);
}

TEST(LaneGeneratorTest, AOneWayStreetIntoADeadEndIsReported) {
  RoadGraph g;
  AddEdge(g, AddNode(g, {0, 0, 0}), AddNode(g, {0, 0, 100}), 1, 0);
  // The generator reports the dead end as a warning and still returns a map. The validator then
  // finds both sides of the problem: the only lane has no way out and no way in.
  LaneGenerator::Result r = LaneGenerator::Generate(g);
  ASSERT_FALSE(r.Warnings.empty());
  const std::vector<std::string> faults = LaneNetworkValidator::Check({"", 0, false, r.Map});
  EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
    return f.find("leads nowhere") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
    return f.find("cannot be reached") != std::string::npos;
  }));
}

TEST(LaneGeneratorTest, ACurvedStreetIsLaidStretchByStretch) {
  RoadGraph g;
  const int a = AddNode(g, {0, 0, 0}), b = AddNode(g, {100, 0, 100});
  RoadEdge& e = AddEdge(g, a, b);
  // Two points between the nodes split the street into three stretches, and the dead ends add the
  // other two roads.
  e.Points = {{0, 0, 50}, {30, 0, 90}};
  const LaneNetwork net = Generate(g);
  EXPECT_EQ(LaneNetworkValidator::Check(net), std::vector<std::string>{});
  EXPECT_EQ(net.Map.roadCount, 3 + 2);
}

}  // namespace
}  // namespace sv::test
