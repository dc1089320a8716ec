/*
 * Turns a road network in XML into the game's lane network. Import parses the text and hands the
 * tree to a single-use Importer, which works in passes: edges become roads and lanes, connections
 * link them, junction requests mark overlaps, and Finish fills in counts and flags. The order
 * matters, because edges record the addresses that the later passes look up, and the flags depend
 * on links and overlaps already being in place. Malformed input throws ImportFault, which Import
 * turns into an error without a network, while elements that are merely unusable are counted or
 * reported as warnings.
 */
#include "traffic/NetXmlImporter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Log.h"
#include "traffic/LaneCurveBuilder.h"
#include "traffic/LaneOverlapFinder.h"
#include "traffic/LanePolyline.h"
#include "traffic/XmlReader.h"

namespace sv {
namespace {

constexpr float kPieceLength = 80.0f;
// Beyond 32 * 80 = 2560 m the pieces grow longer instead of more numerous: 4000 m gives pieces of
// 125 m.
constexpr int kMaxPieces = 32;
constexpr float kStraightTolerance = 0.1f;
constexpr float kMinLaneLength = 0.1f;
constexpr float kCoordinateLimit = 1.0e6f;

// A type of its own, so that Import catches only faults in the input and lets other exceptions
// through.
struct ImportFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const XmlElement& e, const std::string& what) {
  throw ImportFault("line " + std::to_string(e.Line) + ": <" + e.Name + ">: " + what);
}

const std::string& Required(const XmlElement& e, const char* name) {
  const std::string* v = e.Attribute(name);
  if (!v) Fail(e, std::string("missing ") + name);
  return *v;
}

float Number(const XmlElement& e, std::string_view text) {
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so "12.5m" is refused. from_chars accepts "nan" and "inf", and
  // a NaN would pass the limit comparison, hence the separate finite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || std::fabs(v) > kCoordinateLimit) {
    std::string what(1, '"');
    what.append(text);
    what.append("\" is not a coordinate");
    Fail(e, what);
  }
  return v;
}

int Index(const XmlElement& e, const char* name) {
  const std::string& text = Required(e, name);
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > 4096) Fail(e, std::string(name) + " is not a lane index");
  return v;
}

// Empty pieces are dropped, so repeated or trailing separators do no harm. The pieces are views
// into `s`, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = s.find(by, start);
    const std::string_view piece = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!piece.empty()) out.push_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

/// "x,y[,z] x,y[,z] ..." as our points (x, height, y).
std::vector<Vector3> Shape(const XmlElement& lane) {
  std::vector<Vector3> points;
  for (std::string_view point : Split(Required(lane, "shape"), ' ')) {
    const std::vector<std::string_view> c = Split(point, ',');
    if (c.size() < 2 || c.size() > 3) Fail(lane, "a shape point needs two or three coordinates");
    points.push_back({Number(lane, c[0]), c.size() == 3 ? Number(lane, c[2]) : 0.0f, Number(lane, c[1])});
  }
  // Thinning comes before the count, so a lane whose points all lie within a centimetre of the
  // first is refused as too short.
  points = LanePolyline::Simplify(points, 0.01f);
  if (points.size() < 2) Fail(lane, "a lane's shape needs two points");
  return points;
}

bool CarsUse(const XmlElement& lane) {
  auto lists = [](const std::string* v, std::string_view what) {
    if (!v) return false;
    for (std::string_view c : Split(*v, ' '))
      if (c == what || c == "all") return true;
    return false;
  };
  // An allow list settles the matter alone and disallow is then not read: allow="bus" shuts cars
  // out, while disallow="bus" or neither attribute lets them in.
  if (const std::string* allow = lane.Attribute("allow")) return lists(allow, "passenger");
  return !lists(lane.Attribute("disallow"), "passenger");
}

bool IsStraight(const std::vector<Vector3>& line) {
  const Vector3 a = line.front(), b = line.back();
  const Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  for (const Vector3& p : line) {
    // Clamping measures points beyond either end from that end, so a line that doubles back past
    // it is not straight. If both ends coincide, distances are taken from the first point.
    const float t = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    if (Vector3::Distance(p, a + ab * t) > kStraightTolerance) return false;
  }
  return true;
}

/// One lane through `line`: straight, or a cubic leaving and arriving along the line's end segments.
void Fit(TrafficLaneData& lane, const std::vector<Vector3>& line) {
  if (IsStraight(line)) {
    LaneCurveBuilder::Straight(lane, line.front(), line.back());
  } else {
    // Handles a third of the chord long: ends 30 m apart get 10 m handles. Only the end points and
    // end segments shape the curve, so bends in between are lost, which is why Edge cuts winding
    // lanes into pieces first.
    const float handle = Vector3::Distance(line.front(), line.back()) / 3.0f;
    const Vector3 d0 = (line[1] - line[0]).Normalized(), d1 = (line.back() - line[line.size() - 2]).Normalized();
    LaneCurveBuilder::FromPoints(lane, {line.front(), line.front() + d0 * handle, line.back() - d1 * handle, line.back()});
  }
  // Very short internal lanes still need a length to be driven along.
  lane.bezier.CachedLength = std::max(lane.bezier.CachedLength, kMinLaneLength);
}

// Holds the state shared by the passes: the growing map, the address tables and the counts of
// skipped elements. These are never reset and Run moves the map out, so one object serves one
// import.
class Importer {
 public:
  explicit Importer(NetXmlImporter::Result& result) : result(result) {}

  // Each pass covers all elements of its kind before the next begins, so the order of elements in
  // the file does not matter between kinds.
  LaneNetwork Run(const XmlElement& net, std::string_view mapName) {
    if (net.Name != "net") Fail(net, "the root element is not <net>");
    LaneNetwork out;
    out.MapName = std::string(mapName);
    Bounds(net, out);
    for (const XmlElement& e : net.Children)
      if (e.Name == "edge") Edge(e);
    for (const XmlElement& e : net.Children)
      if (e.Name == "connection") Connection(e);
    for (const XmlElement& e : net.Children)
      if (e.Name == "junction") Foes(e);
    Finish();
    out.Map = std::move(map);
    return out;
  }

 private:
  void Warn(std::string line) { result.Warnings.push_back(std::move(line)); }

  void Bounds(const XmlElement& net, LaneNetwork& out) {
    for (const XmlElement& e : net.Children) {
      if (e.Name != "location") continue;
      if (const std::string* b = e.Attribute("convBoundary")) {
        const std::vector<std::string_view> c = Split(*b, ',');
        if (c.size() != 4) Fail(e, "convBoundary needs four numbers");
        const float x0 = Number(e, c[0]), y0 = Number(e, c[1]), x1 = Number(e, c[2]), y1 = Number(e, c[3]);
        // The map is recentred on the origin: a boundary of "0,0,800,600" gives a centre of (400,
        // 0, 300) and a MapSize of 800 + 100 = 900.
        centre = {(x0 + x1) * 0.5f, 0.0f, (y0 + y1) * 0.5f};
        out.MapSize = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) + 100.0f;
      }
    }
    // Without a usable boundary the centre stays as it was initialised and only the size gets a
    // default.
    if (out.MapSize <= 0.0f) out.MapSize = 1000.0f;
  }

  // A road's id is its position in the map, which the address lookups rely on. Adding another road
  // may move the existing ones, so keep the id rather than the reference. Ordinary roads pass -1
  // as intersectionId.
  TrafficRoadData& NewRoad(int intersectionId) {
    TrafficRoadData& road = map.roadData.emplace_back();
    road.roadId = static_cast<int32_t>(map.roadData.size() - 1);
    road.intersectionId = intersectionId;
    return road;
  }
  // laneId is the position within the road, and the same rule about references holds for lanes.
  // The pieces of a split lane all carry the same name.
  TrafficLaneData& NewLane(TrafficRoadData& road, const std::string& id) {
    TrafficLaneData& lane = road.lanes.emplace_back();
    lane.roadId = road.roadId;
    lane.laneId = static_cast<int32_t>(road.lanes.size() - 1);
    lane.bezier.Name = id;
    return lane;
  }
  std::vector<Vector3> Centred(std::vector<Vector3> line) const {
    for (Vector3& p : line) p -= centre;
    return line;
  }

  void Edge(const XmlElement& e) {
    const std::string& id = Required(e, "id");
    const std::string* function = e.Attribute("function");
    std::vector<std::pair<int, const XmlElement*>> lanes;
    for (const XmlElement& l : e.Children)
      if (l.Name == "lane") {
        // The index is read only for lanes that cars may use; the others are just counted for the
        // closing warning.
        if (CarsUse(l)) lanes.push_back({Index(l, "index"), &l});
        else ++skippedLanes;
      }
    // Sorting fixes the laneId order. If index 0 is left out, indices 1 and 2 become laneIds 0 and
    // 1, so the address tables are keyed by the file's index and not by laneId.
    std::sort(lanes.begin(), lanes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (function && *function == "internal") {
      // Cuts at the last underscore, so ":J5_0" belongs to junction "J5" and ":a_b_2" to "a_b".
      const size_t cut = id.rfind('_');
      if (id.size() < 2 || id[0] != ':' || cut == std::string::npos || cut < 2) Fail(e, "an internal edge id names no junction");
      const std::string junction = id.substr(1, cut - 1);
      // All internal edges of a junction share one road, created when the first is met, because
      // overlaps can only be listed between lanes of the same road. Junctions are numbered from 0
      // in that order.
      auto [it, added] = junctionRoads.try_emplace(junction, 0);
      if (added) it->second = NewRoad(static_cast<int>(junctionRoads.size() - 1)).roadId;
      for (const auto& [index, l] : lanes) {
        TrafficRoadData& road = map.roadData[static_cast<size_t>(it->second)];
        TrafficLaneData& lane = NewLane(road, Required(*l, "id"));
        Fit(lane, Centred(Shape(*l)));
        // An internal lane is never split, so one address serves as both its start and its end.
        // Foes and the via attribute find it by lane id instead.
        const JointLaneData address{lane.roadId, lane.laneId};
        laneStart[{id, index}] = address;
        laneEnd[{id, index}] = address;
        internalById[lane.bezier.Name] = address;
      }
      return;
    }
    if (function && *function != "normal") return;  // crossings and walking areas are for people
    if (lanes.empty()) return;
    std::vector<std::vector<Vector3>> shapes;
    float longest = 0.0f;
    bool straight = true;
    for (const auto& [index, l] : lanes) {
      shapes.push_back(Centred(Shape(*l)));
      longest = std::max(longest, LanePolyline::Length(shapes.back()));
      straight = straight && IsStraight(shapes.back());
    }
    // Winding lanes in stretches of about 80 m, every lane cut at the same fractions of its length.
    const int pieces = straight ? 1 : std::clamp(static_cast<int>(std::ceil(longest / kPieceLength)), 1, kMaxPieces);
    int previous = -1;
    // If the longest lane is 200 m, ceil(200 / 80) gives 3 pieces, and a 180 m lane beside it is
    // cut at 60 and 120 m. Each piece is a road holding one part of every lane, so neighbouring
    // lanes stay side by side.
    for (int p = 0; p < pieces; ++p) {
      TrafficRoadData& road = NewRoad(-1);
      for (size_t k = 0; k < lanes.size(); ++k) {
        const std::vector<Vector3>& shape = shapes[k];
        const float length = LanePolyline::Length(shape);
        // Both values are lengths to cut off, not positions: for the middle of three pieces of a
        // 180 m lane, 60 m go from the front and 60 m from the back.
        const float from = length * static_cast<float>(p) / static_cast<float>(pieces);
        const float to = length * static_cast<float>(pieces - p - 1) / static_cast<float>(pieces);
        std::vector<Vector3> part = LanePolyline::Simplify(LanePolyline::Trim(shape, from, to), 0.01f);
        if (part.size() < 2) part = {shape.front(), shape.back()};
        TrafficLaneData& lane = NewLane(road, Required(*lanes[k].second, "id"));
        Fit(lane, part);
        // Lanes are added in the same order for each piece, so the same laneId in the previous
        // road is the same lane.
        if (previous >= 0) Link({previous, lane.laneId}, {road.roadId, lane.laneId});
        // Connections enter an edge at its first piece and leave it from its last; an unsplit edge
        // gets the same address in both tables.
        if (p == 0) laneStart[{id, lanes[k].first}] = {road.roadId, lane.laneId};
        if (p + 1 == pieces) laneEnd[{id, lanes[k].first}] = {road.roadId, lane.laneId};
      }
      previous = road.roadId;
    }
  }

  void Link(JointLaneData from, JointLaneData to) {
    std::vector<JointLaneData>& next = Lane(from).jointLanes;
    // Repeated links are ignored. The order of links is kept, and LaneOccupancy::LeadsIntoJunction
    // looks only at the first.
    if (std::find(next.begin(), next.end(), to) == next.end()) next.push_back(to);
  }
  TrafficLaneData& Lane(JointLaneData a) {
    return map.roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)];
  }

  void Connection(const XmlElement& c) {
    const std::string& from = Required(c, "from");
    const std::string& to = Required(c, "to");
    const int fromLane = Index(c, "fromLane");
    const int toLane = Index(c, "toLane");
    auto source = laneEnd.find({from, fromLane});
    std::optional<JointLaneData> target;
    const std::string* via = c.Attribute("via");
    // With a via lane the link goes to that internal lane and not to the `to` edge; the way onward
    // needs a connection of its own that starts from the internal edge. An unknown via lane does
    // not fall back to the `to` edge.
    if (via) {
      if (auto it = internalById.find(*via); it != internalById.end()) target = it->second;
    } else if (auto it = laneStart.find({to, toLane}); it != laneStart.end()) {
      target = it->second;
    }
    // Not treated as a fault, because the missing end may be a lane left out for not admitting
    // cars.
    if (source == laneEnd.end() || !target) {
      ++skippedConnections;
      return;
    }
    Link(source->second, *target);
    // The flag goes on the junction lane itself, hence the test for via: without it the target
    // would be a lane of the next edge.
    if (const std::string* dir = c.Attribute("dir"); via && dir && (*dir == "t" || *dir == "T"))
      Lane(*target).waitForClearIntersection = true;
  }

  void Foes(const XmlElement& j) {
    const std::string* lanes = j.Attribute("intLanes");
    std::vector<const XmlElement*> requests;
    for (const XmlElement& r : j.Children)
      if (r.Name == "request") requests.push_back(&r);
    if (!lanes || requests.empty()) return;
    const std::vector<std::string_view> internal = Split(*lanes, ' ');
    // Requests refer to internal lanes by position, so with differing counts the positions cannot
    // be trusted and the junction is skipped with a warning.
    if (internal.size() != requests.size()) {
      Warn("junction " + Required(j, "id") + ": its requests do not match its internal lanes; no overlaps taken");
      return;
    }
    for (const XmlElement* r : requests) {
      const int i = Index(*r, "index");
      const std::string& foes = Required(*r, "foes");
      if (i >= static_cast<int>(internal.size())) Fail(*r, "the request index is beyond the junction's lanes");
      auto a = internalById.find(std::string(internal[static_cast<size_t>(i)]));
      for (size_t k = 0; k < foes.size() && k < internal.size(); ++k) {
        // The foes string is read from the right: in "0110" the last character stands for lane 0,
        // so lanes 1 and 2 are the foes. A lane marked as its own foe is ignored.
        if (foes[foes.size() - 1 - k] != '1' || static_cast<int>(k) == i) continue;
        auto b = internalById.find(std::string(internal[k]));
        // Either lane may have been left out earlier, and AddPair works on lane numbers within one
        // road, so both must belong to the same one.
        if (a == internalById.end() || b == internalById.end() || a->second.roadId != b->second.roadId) continue;
        // AddPair lists both directions and ignores known pairs, so the matching request of the
        // other lane adds nothing.
        LaneOverlapFinder::AddPair(map.roadData[static_cast<size_t>(a->second.roadId)], a->second.laneId, b->second.laneId);
      }
    }
  }

  void Finish() {
    map.roadCount = static_cast<int32_t>(map.roadData.size());
    for (TrafficRoadData& road : map.roadData) {
      road.laneCount = static_cast<int32_t>(road.lanes.size());
      LaneOverlapFinder::UpdateCounts(road);
      for (TrafficLaneData& lane : road.lanes) {
        lane.jointLaneCount = static_cast<int32_t>(lane.jointLanes.size());
        // Roads outside junctions need only the counts; the flags below are for junction lanes.
        if (road.intersectionId < 0) continue;
        // True only for a junction lane with no overlaps and no order to wait, so it must be
        // worked out after Connection and Foes have run.
        lane.dontWaitForThisLane =
            !lane.waitForClearIntersection && lane.startOverlappingLanes.empty() && lane.endOverlappingLanes.empty();
        // The curve carries its own copies of the flags, so a later change to the lane's flags
        // must be repeated here.
        lane.bezier.IsIntersection = true;
        lane.bezier.WaitForClearIntersection = lane.waitForClearIntersection;
        lane.bezier.DontWaitForThisLane = lane.dontWaitForThisLane;
      }
    }
    if (skippedLanes > 0) Warn(std::to_string(skippedLanes) + " lanes cars may not use were left out");
    if (skippedConnections > 0)
      Warn(std::to_string(skippedConnections) + " connections to or from lanes left out were dropped");
  }

  NetXmlImporter::Result& result;
  MapTrafficData map;
  Vector3 centre;
  // Keyed by edge id and the file's lane index: laneStart gives the first piece of a lane, laneEnd
  // the last.
  std::map<std::pair<std::string, int>, JointLaneData> laneStart;
  std::map<std::pair<std::string, int>, JointLaneData> laneEnd;
  std::unordered_map<std::string, JointLaneData> internalById;
  // Junction name to the roadId of its shared road.
  std::map<std::string, int> junctionRoads;
  int skippedLanes = 0;
  int skippedConnections = 0;
};

}  // namespace

NetXmlImporter::Result NetXmlImporter::Import(std::string_view text, std::string_view label, std::string_view mapName) {
  Result result;
  XmlParse xml = XmlReader::Parse(text, label);
  if (!xml.Error.empty()) {
    result.Error = xml.Error;
    return result;
  }
  try {
    Importer importer(result);
    // Network is set only once Run has returned, so a fault never leaves a half-built one behind.
    // Warnings gathered before the fault stay in the result.
    result.Network = importer.Run(*xml.Root, mapName);
  } catch (const ImportFault& fault) {
    result.Error = std::string(label) + ": " + fault.what();
    result.Network.reset();
  }
  return result;
}

NetXmlImporter::Result NetXmlImporter::ImportFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Result result;
  if (!in) {
    result.Error = file.string() + ": the file cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    std::string name = file.filename().string();
    // The map name ends at the first dot, so "town.net.xml" becomes "town".
    if (const size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    result = Import(text.str(), file.string(), name);
  }
  // Logs one line at most: the error, or else the number of warnings. The warning texts themselves
  // are only in the returned result.
  if (!result.Error.empty()) Log::Error("traffic: " + result.Error);
  else if (!result.Warnings.empty())
    Log::Warning("traffic: " + file.string() + ": " + std::to_string(result.Warnings.size()) + " parts were not used");
  return result;
}

}  // namespace sv
