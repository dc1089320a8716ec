/*
 * Writes a lane network as JSON text and reads it back, checking its links. Reading runs from Load
 * or Parse through ReadNetwork to ReadLane for each lane, then makes a second pass over the links
 * once all roads exist. Road and lane ids are not stored as such: they are positions in the file's
 * arrays, so writer and reader both depend on that order. What ToJson leaves out, such as empty
 * lists and false flags, ReadLane fills with the same defaults.
 */
#include "traffic/LaneNetworkFile.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

constexpr float kPositionLimit = 100000.0f;
constexpr int kMaxRoads = 1 << 20;
constexpr size_t kMaxLanesPerRoad = 4096;

// Nearest multiple of the unit: 12.3456 with 0.01 gives 1234.56, then 1235, then 12.35.
double Round(double v, double unit) { return std::round(v / unit) * unit; }

ContentNode Point(Vector3 p) {
  return ContentNode::Array().Push(Round(p.x, 0.01)).Push(Round(p.y, 0.01)).Push(Round(p.z, 0.01));
}

// Overlaps lie on the lane's own road, so for them the lane id alone is written.
ContentNode Addresses(const std::vector<JointLaneData>& list, bool withRoad) {
  ContentNode out = ContentNode::Array();
  for (const JointLaneData& a : list)
    out.Push(withRoad ? ContentNode::Array().Push(a.roadId).Push(a.laneId) : ContentNode(a.laneId));
  return out;
}

// The caller must have set the lane's roadId and laneId: the name and the overlap addresses are
// built from them.
void ReadLane(const ContentValue& v, TrafficLaneData& lane) {
  v.OnlyKeys({"points", "length", "directions", "next", "startOverlaps", "endOverlaps", "waitForClear", "dontWait"});
  std::vector<Vector3> points;
  // The minimum of two points is what makes front, back and the control range below valid; exactly
  // two give an empty control list.
  for (const ContentValue& p : v["points"].Items(2, 4)) points.push_back(p.Vec3(kPositionLimit));
  LaneBezierHandler& b = lane.bezier;
  b.Name = "Road " + std::to_string(lane.roadId) + " Lane " + std::to_string(lane.laneId);
  b.StartPoint = points.front();
  b.EndPoint = points.back();
  b.BezierPoints.assign(points.begin() + 1, points.end() - 1);
  b.IsStartPoint = true;
  b.UpdateCachedPoints();
  b.CachedLength = v.Float("length", 0.0f, 0.0f, kPositionLimit);
  // Cars move by their speed over the lane's length: a lane without one cannot be driven.
  if (b.GetLength(10, false) < 0.001f) v["points"].Fail("the lane has no length");
  // One rotation stands for all eleven along a lane that keeps its heading.
  const std::vector<ContentValue> dirs = v["directions"].Items(1, 11);
  if (dirs.size() != 1 && dirs.size() != 11) v["directions"].Fail("one rotation or eleven");
  for (size_t k = 0; k < 11; ++k) {
    // Only pitch and yaw are stored; roll is taken as zero.
    const Vector2 angles = dirs[dirs.size() == 1 ? 0 : k].Vec2(720.0f);
    b.CachedDir[k] = Quaternion::Euler(angles.x, angles.y, 0.0f);
  }
  if (auto next = v.Find("next"))
    for (const ContentValue& a : next->Items()) {
      const std::vector<ContentValue> pair = a.Items(2, 2);
      // The ranges here are only coarse bounds. Whether the target exists is checked in
      // ReadNetwork, since it may lie on a road not read yet.
      lane.jointLanes.push_back({pair[0].Int(0, kMaxRoads), pair[1].Int(0, kMaxLanesPerRoad)});
    }
  auto overlaps = [&](const char* key, std::vector<JointLaneData>& out) {
    if (auto list = v.Find(key))
      for (const ContentValue& id : list->Items()) out.push_back({lane.roadId, id.Int(0, kMaxLanesPerRoad)});
  };
  overlaps("startOverlaps", lane.startOverlappingLanes);
  overlaps("endOverlaps", lane.endOverlappingLanes);
  lane.waitForClearIntersection = v.Bool("waitForClear", false);
  lane.dontWaitForThisLane = v.Bool("dontWait", false);
  // The handler holds its own copies of the flags, so both places must be set.
  b.WaitForClearIntersection = lane.waitForClearIntersection;
  b.DontWaitForThisLane = lane.dontWaitForThisLane;
  lane.jointLaneCount = static_cast<int32_t>(lane.jointLanes.size());
  lane.startOverlappingLaneCount = static_cast<int32_t>(lane.startOverlappingLanes.size());
  lane.endOverlappingLaneCount = static_cast<int32_t>(lane.endOverlappingLanes.size());
}

LaneNetwork ReadNetwork(const ContentValue& root) {
  root.OnlyKeys({"version", "map", "mapSize", "wraps", "roads"});
  // The same minimum and maximum accept the current version alone.
  root["version"].Int(kLaneNetworkVersion, kLaneNetworkVersion);
  LaneNetwork net;
  net.MapName = root["map"].String();
  net.MapSize = root["mapSize"].Float(1.0f, kPositionLimit);
  net.Wraps = root["wraps"].Bool();
  MapTrafficData& map = net.Map;
  const std::vector<ContentValue> roads = root["roads"].Items(0, kMaxRoads);
  map.roadData.resize(roads.size());
  for (size_t r = 0; r < roads.size(); ++r) {
    const ContentValue& v = roads[r];
    v.OnlyKeys({"junction", "lanes"});
    TrafficRoadData& road = map.roadData[r];
    road.roadId = static_cast<int32_t>(r);
    road.intersectionId = v["junction"].Int(-1, kMaxRoads);
    const std::vector<ContentValue> lanes = v["lanes"].Items(0, kMaxLanesPerRoad);
    road.lanes.resize(lanes.size());
    for (size_t l = 0; l < lanes.size(); ++l) {
      road.lanes[l].roadId = road.roadId;
      road.lanes[l].laneId = static_cast<int32_t>(l);
      ReadLane(lanes[l], road.lanes[l]);
    }
    road.laneCount = static_cast<int32_t>(road.lanes.size());
  }
  map.roadCount = static_cast<int32_t>(map.roadData.size());
  // Links can only be checked once every road is known.
  for (size_t r = 0; r < roads.size(); ++r) {
    const TrafficRoadData& road = map.roadData[r];
    for (size_t l = 0; l < road.lanes.size(); ++l) {
      const TrafficLaneData& lane = road.lanes[l];
      const ContentValue v = roads[r]["lanes"][l];
      for (size_t i = 0; i < lane.jointLanes.size(); ++i) {
        const JointLaneData& a = lane.jointLanes[i];
        // The road is tested first so that its lane count can be looked up within range. With 3
        // roads, road 3 is refused. Negative ids were already ruled out by the ranges in ReadLane.
        if (a.roadId >= map.roadCount || a.laneId >= map.roadData[static_cast<size_t>(a.roadId)].laneCount)
          v["next"][i].Fail("no lane " + std::to_string(a.laneId) + " on road " + std::to_string(a.roadId));
      }
      for (const char* key : {"startOverlaps", "endOverlaps"}) {
        const auto& list = key[0] == 's' ? lane.startOverlappingLanes : lane.endOverlappingLanes;
        // Entries were stored in file order, so i also picks out the matching entry in the file
        // for the error.
        for (size_t i = 0; i < list.size(); ++i)
          if (list[i].laneId >= road.laneCount) v[key][i].Fail("the road has no lane " + std::to_string(list[i].laneId));
      }
    }
  }
  return net;
}

}  // namespace

LaneNetworkLoad LaneNetworkFile::Parse(std::string_view text, std::string_view fileLabel) {
  LaneNetworkLoad load;
  LaneNetwork net;
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { net = ReadNetwork(root); });
  // A failed read may leave `net` half filled, so it is handed over only on success.
  if (load.Ok()) load.Network = std::move(net);
  return load;
}

LaneNetworkLoad LaneNetworkFile::Load(const std::filesystem::path& file) {
  LaneNetworkLoad load;
  LaneNetwork net;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { net = ReadNetwork(root); });
  if (load.Ok()) {
    load.Network = std::move(net);
  } else {
    Log::Error("traffic: " + load.Error);
  }
  return load;
}

std::string LaneNetworkFile::ToJson(const LaneNetwork& net) {
  // One lane a line: a regenerated network diffs lane by lane.
  std::string text = "{\n \"version\": " + std::to_string(kLaneNetworkVersion) + ",\n \"map\": " +
                     ContentNode(net.MapName).Dump(-1) + ",\n \"mapSize\": " + ContentNode(Round(net.MapSize, 0.01)).Dump(-1) +
                     ",\n \"wraps\": " + (net.Wraps ? "true" : "false") + ",\n \"roads\": [";
  // Roads are written in index order without their ids, so each roadId must equal its index here
  // or links would point at the wrong road after reading.
  for (size_t r = 0; r < net.Map.roadData.size(); ++r) {
    const TrafficRoadData& road = net.Map.roadData[r];
    text += r == 0 ? "\n  " : ",\n  ";
    text += "{\"junction\": " + std::to_string(road.intersectionId) + ", \"lanes\": [";
    for (size_t l = 0; l < road.lanes.size(); ++l) {
      const TrafficLaneData& lane = road.lanes[l];
      const LaneBezierHandler& b = lane.bezier;
      ContentNode points = ContentNode::Array();
      points.Push(Point(b.CachedPoints[0]));
      // Coordinates come from the cached points, where slots 0 and 3 are the ends and 1 and 2 the
      // controls; BezierPoints only tells how many controls to write. One control gives three
      // points.
      for (size_t c = 0; c < b.BezierPoints.size() && c < 2; ++c) points.Push(Point(b.CachedPoints[c + 1]));
      points.Push(Point(b.CachedPoints[3]));
      std::vector<std::pair<double, double>> angles;
      for (const Quaternion& q : b.CachedDir) {
        const Vector3 e = q.EulerAngles();
        angles.emplace_back(Round(e.x, 0.01), Round(e.y, 0.01));
      }
      // Compared after rounding: yaws of 89.999 and 90.001 both become 90, so a single pair can
      // stand for all eleven.
      const bool steady = std::all_of(angles.begin(), angles.end(), [&](const auto& a) { return a == angles[0]; });
      ContentNode dirs = ContentNode::Array();
      for (size_t k = 0; k < (steady ? 1 : angles.size()); ++k)
        dirs.Push(ContentNode::Array().Push(angles[k].first).Push(angles[k].second));
      ContentNode node = ContentNode::Object();
      node.Set("points", points).Set("length", Round(b.CachedLength, 0.001)).Set("directions", dirs);
      // Optional keys are skipped when they hold what ReadLane assumes without them.
      if (!lane.jointLanes.empty()) node.Set("next", Addresses(lane.jointLanes, true));
      if (!lane.startOverlappingLanes.empty()) node.Set("startOverlaps", Addresses(lane.startOverlappingLanes, false));
      if (!lane.endOverlappingLanes.empty()) node.Set("endOverlaps", Addresses(lane.endOverlappingLanes, false));
      if (lane.waitForClearIntersection) node.Set("waitForClear", true);
      if (lane.dontWaitForThisLane) node.Set("dontWait", true);
      text += (l == 0 ? "\n   " : ",\n   ") + node.Dump(-1);
    }
    text += road.lanes.empty() ? "]}" : "\n  ]}";
  }
  text += "\n ]\n}\n";
  return text;
}

}  // namespace sv
