/*
 * Checks that a lane network survives being written to JSON and read back, that bad documents are
 * refused with the exact place of the fault, and that the validator recognises damage done on
 * purpose. A generated grid serves as the good network for the first and last cases. The parsing
 * cases use a tiny document with one lane instead, into which a single fault is inserted at a
 * time. Faults are matched by parts of their text, so rewording a message means changing it here
 * too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestRoadGraphs.h"
#include "platform/core/Log.h"
#include "traffic/LaneGenerator.h"
#include "traffic/LaneNetworkFile.h"
#include "traffic/LaneNetworkValidator.h"

namespace sv::test {
namespace {

// The middle nodes of this grid join three streets with two lanes each way, which gives the
// validator test a junction with more than four paths.
LaneNetwork GridNetwork() {
  const RoadGraph g = Grid(2, 3, 120.0f, 2);
  return {"Grid", g.MapSize, false, LaneGenerator::Generate(g).Map};
}

TEST(LaneNetworkFileTest, AWrittenNetworkReadsBackTheSame) {
  const LaneNetwork net = GridNetwork();
  const LaneNetworkLoad load = LaneNetworkFile::Parse(LaneNetworkFile::ToJson(net), "Grid.lanes.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const LaneNetwork& back = *load.Network;
  EXPECT_EQ(back.MapName, "Grid");
  EXPECT_FLOAT_EQ(back.MapSize, net.MapSize);
  EXPECT_TRUE(LaneNetworkValidator::Check(back).empty());
  ASSERT_EQ(back.Map.roadCount, net.Map.roadCount);
  // Links and flags must match exactly, while geometry is compared with tolerances: 1 mm for
  // lengths, 1 cm for points and 0.02 degrees for directions. The counts are asserted first, so
  // the loops do not index into a shorter network.
  for (size_t r = 0; r < net.Map.roadData.size(); ++r) {
    const TrafficRoadData& a = net.Map.roadData[r];
    const TrafficRoadData& b = back.Map.roadData[r];
    EXPECT_EQ(a.intersectionId, b.intersectionId);
    ASSERT_EQ(a.laneCount, b.laneCount);
    for (size_t l = 0; l < a.lanes.size(); ++l) {
      const TrafficLaneData& x = a.lanes[l];
      const TrafficLaneData& y = b.lanes[l];
      EXPECT_EQ(x.jointLanes, y.jointLanes);
      EXPECT_EQ(x.startOverlappingLanes, y.startOverlappingLanes);
      EXPECT_EQ(x.endOverlappingLanes, y.endOverlappingLanes);
      EXPECT_EQ(x.waitForClearIntersection, y.waitForClearIntersection);
      EXPECT_EQ(x.dontWaitForThisLane, y.dontWaitForThisLane);
      EXPECT_EQ(x.bezier.BezierPoints.size(), y.bezier.BezierPoints.size());
      EXPECT_NEAR(x.bezier.CachedLength, y.bezier.CachedLength, 1e-3f);
      for (int i = 0; i < 4; ++i)
        EXPECT_LT(Vector3::Distance(x.bezier.GetPoint(i), y.bezier.GetPoint(i)), 0.01f);
      for (size_t k = 0; k < 11; ++k) EXPECT_LT(Quaternion::Angle(x.bezier.CachedDir[k], y.bezier.CachedDir[k]), 0.02f);
    }
  }
}

TEST(LaneNetworkFileTest, FaultsNameTheirPlace) {
  // The lane object is left open so that a case can append fields to it; doc adds the closing
  // brace. It needs two points and eleven directions, one for each cached slot.
  const std::string lane =
      R"({"points": [[0,0,0],[10,0,0]], "directions": [[0,90],[0,90],[0,90],[0,90],[0,90],[0,90],[0,90],[0,90],[0,90],[0,90],[0,90]])";
  auto doc = [&](const std::string& laneExtra, const std::string& rootExtra = "") {
    return R"({"version": 1, "map": "M", "mapSize": 100, "wraps": false)" + rootExtra + R"(, "roads": [{"junction": -1, "lanes": [)" +
           lane + laneExtra + "}]}]}";
  };
  // The lane simply leads back to itself. Showing that this document is accepted ties the refusals
  // below to the one thing each case changes.
  ASSERT_TRUE(LaneNetworkFile::Parse(doc(R"(, "next": [[0, 0]])"), "f").Ok());
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {doc(R"(, "next": [[0, 5]])"), "f: roads[0].lanes[0].next[0]: no lane 5 on road 0"},
      {doc(R"(, "next": [[3, 0]])"), "f: roads[0].lanes[0].next[0]: no lane 0 on road 3"},
      {doc(R"(, "endOverlaps": [4])"), "f: roads[0].lanes[0].endOverlaps[0]: the road has no lane 4"},
      {doc(R"(, "colour": 1)"), "unknown field \"colour\""},
      {R"({"version": 2, "map": "M", "mapSize": 100, "wraps": false, "roads": []})", "f: version"},
      {"{\"version\": 1,", "f: byte"},
  };
  for (const auto& c : cases) {
    const LaneNetworkLoad load = LaneNetworkFile::Parse(c.text, "f");
    EXPECT_FALSE(load.Ok());
    EXPECT_NE(load.Error.find(c.error), std::string::npos) << load.Error;
  }
  std::string onePoint = doc("");
  // The 18 characters are the whole two-point list. One point is left, which is too few for a
  // lane.
  onePoint.replace(onePoint.find("[[0,0,0],[10,0,0]]"), 18, "[[0,0,0]]");
  EXPECT_NE(LaneNetworkFile::Parse(onePoint, "f").Error.find("roads[0].lanes[0].points"), std::string::npos);
}

TEST(LaneNetworkFileTest, AMissingFileIsLoggedOnce) {
  LogCapture log;
  const LaneNetworkLoad load = LaneNetworkFile::Load(std::filesystem::temp_directory_path() / "no-such.lanes.json");
  EXPECT_FALSE(load.Ok());
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Count("cannot be read"), 1);
}

TEST(LaneNetworkFileTest, TheValidatorNamesEachFault) {
  LaneNetwork net = GridNetwork();
  MapTrafficData& map = net.Map;
  // Break four things on purpose.
  TrafficRoadData* junction = nullptr;
  // The loop does not stop at the first match, so the last suitable junction is used.
  for (TrafficRoadData& road : map.roadData)
    if (road.intersectionId >= 0 && road.laneCount > 4) junction = &road;
  ASSERT_TRUE(junction);
  // A lane listing one that neither lists it nor is listed by it.
  TrafficLaneData& a = junction->lanes[0];
  int other = -1;
  for (const TrafficLaneData& b : junction->lanes) {
    auto lists = [](const TrafficLaneData& x, int id) {
      for (const auto* l : {&x.startOverlappingLanes, &x.endOverlappingLanes})
        for (const JointLaneData& j : *l)
          if (j.laneId == id) return true;
      return false;
    };
    // Accepts only a path with no overlap with lane 0 in either direction. Otherwise the entry
    // added below might already be answered, and there would be nothing to report.
    if (b.laneId != 0 && !lists(a, b.laneId) && !lists(b, 0)) other = b.laneId;
  }
  ASSERT_GE(other, 0);
  a.startOverlappingLanes.push_back({junction->roadId, other});
  // The count is stored beside the list, so both have to change together.
  a.startOverlappingLaneCount++;
  TrafficLaneData& street = map.roadData[0].lanes[0];
  // Pulling the end onto the start also separates the lane from its successors, which gives the
  // "starts elsewhere" fault. The length is cleared by hand because it is cached separately from
  // the points.
  street.bezier.EndPoint = street.bezier.StartPoint;
  street.bezier.UpdateCachedPoints();
  street.bezier.CachedLength = 0.0f;
  // Without successors this lane leads nowhere, and a lane that was entered only from here can no
  // longer be reached.
  map.roadData[0].lanes[1].jointLanes.clear();
  map.roadData[0].lanes[1].jointLaneCount = 0;
  const std::vector<std::string> faults = LaneNetworkValidator::Check(net);
  auto has = [&](const std::string& text) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("lane 0: overlaps lane " + std::to_string(other) + ", which does not list it back")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(has("road 0 lane 0: has zero length"));
  EXPECT_TRUE(has("road 0 lane 1: leads nowhere"));
  EXPECT_TRUE(has("starts elsewhere"));
  EXPECT_TRUE(has("cannot be reached"));
  // With a limit of 2 the list holds three entries, one more than the limit.
  EXPECT_EQ(LaneNetworkValidator::Check(net, 2).size(), 3u);
}

}  // namespace
}  // namespace sv::test
