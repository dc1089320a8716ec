/*
 * Builds a lane map from a road graph in fixed stages that share the nodes, edges and result of
 * one Generator. The graph is indexed and its nodes classified first, since setbacks depend on the
 * kind of node. Streets are laid next and leave the addresses of their outermost lanes in their
 * Ports; only then can the nodes be handled, as they link those addresses directly or through
 * junction lanes. Lanes refer to each other by road and lane index, because the vectors holding
 * them grow while the map is built.
 */
#include "traffic/LaneGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/core/Log.h"
#include "traffic/JunctionBuilder.h"
#include "traffic/LaneCurveBuilder.h"
#include "traffic/LaneOverlapFinder.h"
#include "traffic/LanePolyline.h"

namespace sv {
namespace {

constexpr float kMinPointGap = 0.05f;
constexpr float kMaxSetback = 40.0f;

struct EndRef {
  int edge = 0;
  bool atFrom = false;
};

enum class NodeKind { DeadEnd, Continuation, Junction };

/// The lanes of one street end that touch its node, centre lane first.
struct Ports {
  std::vector<JointLaneData> arriving;
  std::vector<JointLaneData> leaving;
};

// Has the same index as its road in graph.Edges, so roads that are left out keep their slot with
// `valid` false.
struct EdgeInfo {
  const RoadEdge* edge = nullptr;
  std::vector<Vector3> line;  // centre line in the From node's frame
  bool valid = false;
  float setbackFrom = 0.0f;
  float setbackTo = 0.0f;
  Ports atFrom;
  Ports atTo;
};

struct NodeInfo {
  Vector3 position;
  std::vector<EndRef> ends;
  NodeKind kind = NodeKind::Junction;
};

class Generator {
 public:
  Generator(const RoadGraph& graph, const LaneGeneratorSettings& settings) : graph(graph), s(settings) {}

  LaneGenerator::Result Run() {
    IndexGraph();
    ClassifyNodes();
    ComputeSetbacks();
    for (size_t e = 0; e < edges.size(); ++e)
      if (edges[e].valid) BuildStreet(static_cast<int>(e));
    // Dead ends take junction ids too. An id is used up even when a node ends up without a road,
    // so the ids can have gaps.
    int junctionId = 0;
    for (NodeInfo& node : nodes) {
      if (node.ends.empty()) continue;
      if (node.kind == NodeKind::Continuation) {
        JoinContinuation(node);
      } else {
        BuildJunction(node, junctionId++);
      }
    }
    FinishCounts();
    return std::move(result);
  }

 private:
  void Warn(std::string line) {
    Log::Warning("lanegen: " + line);
    result.Warnings.push_back(std::move(line));
  }

  // Forward lanes run from the From node to the To node, so at the From end it is the backward
  // lanes that come in. LanesOut is the mirror image.
  int LanesIn(const EndRef& end) const {
    const RoadEdge& e = *edges[static_cast<size_t>(end.edge)].edge;
    return end.atFrom ? e.LanesBackward : e.LanesForward;
  }
  int LanesOut(const EndRef& end) const {
    const RoadEdge& e = *edges[static_cast<size_t>(end.edge)].edge;
    return end.atFrom ? e.LanesForward : e.LanesBackward;
  }
  float HalfWidth(const EndRef& end) const {
    const RoadEdge& e = *edges[static_cast<size_t>(end.edge)].edge;
    return static_cast<float>(e.LanesForward + e.LanesBackward) * e.LaneWidth * 0.5f;
  }
  /// Along the street away from the node.
  Vector3 OutDirection(const EndRef& end) const {
    const std::vector<Vector3>& l = edges[static_cast<size_t>(end.edge)].line;
    return end.atFrom ? LanePolyline::Flat(l[1] - l[0]) : LanePolyline::Flat(l[l.size() - 2] - l.back());
  }
  /// The other street end at a continuation node.
  const EndRef& Other(const NodeInfo& node, const EndRef& end) const {
    const EndRef& a = node.ends[0];
    return a.edge == end.edge && a.atFrom == end.atFrom ? node.ends[1] : a;
  }
  const NodeInfo& NodeAt(const EndRef& end) const {
    const RoadEdge& e = *edges[static_cast<size_t>(end.edge)].edge;
    return nodes[static_cast<size_t>(nodeIndex.at(end.atFrom ? e.From : e.To))];
  }
  Ports& PortsOf(const EndRef& end) {
    EdgeInfo& info = edges[static_cast<size_t>(end.edge)];
    return end.atFrom ? info.atFrom : info.atTo;
  }
  // The reference goes stale once a road, or a lane on the same road, is added; keep the address
  // instead.
  TrafficLaneData& Lane(const JointLaneData& a) {
    return result.Map.roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)];
  }
  void Link(const JointLaneData& from, const JointLaneData& to) { Lane(from).jointLanes.push_back(to); }

  void IndexGraph() {
    for (const RoadNode& n : graph.Nodes) {
      nodeIndex[n.Id] = static_cast<int>(nodes.size());
      nodes.push_back({n.Position, {}, NodeKind::Junction});
    }
    edges.resize(graph.Edges.size());
    for (size_t i = 0; i < graph.Edges.size(); ++i) {
      const RoadEdge& e = graph.Edges[i];
      EdgeInfo& info = edges[i];
      info.edge = &e;
      auto from = nodeIndex.find(e.From), to = nodeIndex.find(e.To);
      if (from == nodeIndex.end() || to == nodeIndex.end() || e.From == e.To) {
        Warn("road " + std::to_string(e.Id) + " does not join two known junctions; left out");
        continue;
      }
      info.line.push_back(nodes[static_cast<size_t>(from->second)].position);
      info.line.insert(info.line.end(), e.Points.begin(), e.Points.end());
      // The To node is shifted by the wrap offset so that the line runs on past the map's border
      // instead of jumping back across it. BuildStreet undoes the shift for the far piece.
      info.line.push_back(nodes[static_cast<size_t>(to->second)].position + e.WrapOffset);
      info.line = LanePolyline::Simplify(info.line, kMinPointGap);
      if (info.line.size() < 2 || e.LanesForward + e.LanesBackward == 0) {
        Warn("road " + std::to_string(e.Id) + " has no length or no lanes; left out");
        continue;
      }
      info.valid = true;
      nodes[static_cast<size_t>(from->second)].ends.push_back({static_cast<int>(i), true});
      nodes[static_cast<size_t>(to->second)].ends.push_back({static_cast<int>(i), false});
    }
  }

  void ClassifyNodes() {
    for (NodeInfo& node : nodes) {
      if (node.ends.size() == 1) {
        node.kind = NodeKind::DeadEnd;
        continue;
      }
      node.kind = NodeKind::Junction;
      if (node.ends.size() != 2) continue;
      const EndRef& a = node.ends[0];
      const EndRef& b = node.ends[1];
      const RoadEdge& ea = *edges[static_cast<size_t>(a.edge)].edge;
      const RoadEdge& eb = *edges[static_cast<size_t>(b.edge)].edge;
      const bool oneWayA = ea.LanesForward == 0 || ea.LanesBackward == 0;
      const bool oneWayB = eb.LanesForward == 0 || eb.LanesBackward == 0;
      // Both directions point away from the node, so a straight run has them 180 degrees apart and
      // a bend of 0. Streets 60 degrees apart bend by 120, which is over the default limit of 100
      // and makes a junction.
      const float bend = 180.0f - Vector3::Angle(OutDirection(a), OutDirection(b));
      // Two streets that carry on into each other lane for lane meet without a junction.
      if (LanesIn(a) == LanesOut(b) && LanesIn(b) == LanesOut(a) && oneWayA == oneWayB &&
          std::fabs(ea.LaneWidth - eb.LaneWidth) < 1e-3f && bend <= s.MaxContinuationTurn)
        node.kind = NodeKind::Continuation;
    }
  }

  float JunctionSetback(const NodeInfo& node, const EndRef& end) const {
    // Continuations keep no gap, as their lanes are linked end to end at the node. A dead end
    // gives up half its width plus the margin for its turning loop.
    if (node.kind == NodeKind::Continuation) return 0.0f;
    if (node.kind == NodeKind::DeadEnd) return HalfWidth(end) + s.JunctionMargin;
    // Far enough back that the street's edge clears the edge of every street beside it.
    float back = 0.0f;
    for (const EndRef& other : node.ends) {
      if (other.edge == end.edge && other.atFrom == end.atFrom) continue;
      float angle = Vector3::Angle(OutDirection(end), OutDirection(other));
      if (angle >= 150.0f) continue;
      angle = std::max(angle, 15.0f) * Mathf::Deg2Rad;
      // With both half widths 3.5, a right angle gives 3.5 / 1 + 0 = 3.5, or 5 with the default
      // margin; 45 degrees gives 4.95 + 3.5 = 8.45. Past 90 degrees the tangent turns negative and
      // the second term shortens the setback. The floor of 15 degrees keeps both divisions from
      // blowing up.
      back = std::max(back, HalfWidth(other) / std::sin(angle) + HalfWidth(end) / std::tan(angle));
    }
    return std::min(back + s.JunctionMargin, kMaxSetback);
  }

  void ComputeSetbacks() {
    for (const NodeInfo& node : nodes)
      for (const EndRef& end : node.ends) {
        EdgeInfo& info = edges[static_cast<size_t>(end.edge)];
        (end.atFrom ? info.setbackFrom : info.setbackTo) = JunctionSetback(node, end);
      }
    for (EdgeInfo& info : edges) {
      if (!info.valid) continue;
      const float length = LanePolyline::Length(info.line);
      const float room = length - s.MinLaneLength;
      if (room <= 0.0f) {
        // Too short to keep the minimum: each end gives up a quarter, leaving the middle half.
        info.setbackFrom = info.setbackTo = std::max(0.0f, length * 0.25f);
      } else if (info.setbackFrom + info.setbackTo > room) {
        // Both shrink in proportion: on 10 m with a minimum of 1, setbacks of 6 and 12 exceed the
        // room of 9, scale by 0.5 to 3 and 6, and leave 1 m.
        const float scale = room / (info.setbackFrom + info.setbackTo);
        info.setbackFrom *= scale;
        info.setbackTo *= scale;
      }
    }
  }

  /// Offset of lane k right of its travel direction.
  float LaneOffset(int k, int lanesThisWay, int lanesOtherWay, float width) const {
    // On a two-way street the lanes count outwards from the centre line: width 3.5 puts lanes 0
    // and 1 at 1.75 and 5.25. A one-way street is centred on the line, so two lanes lie at -1.75
    // and 1.75. Left-hand traffic flips the sign.
    const float across = lanesOtherWay > 0 ? (static_cast<float>(k) + 0.5f) * width
                                           : (static_cast<float>(k) + 0.5f - static_cast<float>(lanesThisWay) * 0.5f) * width;
    return s.DriveOnLeft ? -across : across;
  }

  /// Lays the street's lanes as one road per stretch between shape points, in one piece, or in two
  /// across a wrapping map's seam.
  void BuildStreet(int e) {
    EdgeInfo& info = edges[static_cast<size_t>(e)];
    const RoadEdge& edge = *info.edge;
    std::vector<Vector3> line =
        LanePolyline::Simplify(LanePolyline::Trim(info.line, info.setbackFrom, info.setbackTo), kMinPointGap);
    // Returning here leaves the street's ports empty, so its nodes find no lanes at this end.
    if (line.size() < 2) {
      Warn("road " + std::to_string(edge.Id) + " is too short for its junctions; left out");
      return;
    }
    std::vector<std::vector<Vector3>> pieces;
    if (edge.WrapOffset.SqrMagnitude() > 0.0f) {
      std::optional<LanePolyline::Crossing> seam = LanePolyline::LeavesSquare(line, graph.MapSize);
      std::vector<Vector3> first, second;
      if (seam) {
        // The crossing point ends the first piece and starts the second: with points A, B, C, D
        // and the crossing X in segment 1, the pieces are A, B, X and X, C, D.
        first.assign(line.begin(), line.begin() + static_cast<long>(seam->Segment) + 1);
        first.push_back(seam->Point);
        second.push_back(seam->Point);
        second.insert(second.end(), line.begin() + static_cast<long>(seam->Segment) + 1, line.end());
      } else {
        // Without a crossing to cut at, the line is halved by length, since the far part still has
        // to be moved by the wrap offset.
        const float half = LanePolyline::Length(line) * 0.5f;
        first = LanePolyline::Trim(line, 0.0f, half);
        second = LanePolyline::Trim(line, half, 0.0f);
      }
      for (Vector3& p : second) p -= edge.WrapOffset;
      first = LanePolyline::Simplify(first, kMinPointGap);
      second = LanePolyline::Simplify(second, kMinPointGap);
      // A piece shrunk below two points is dropped; the other then counts as both first and last
      // and fills both ports.
      if (first.size() >= 2) pieces.push_back(first);
      if (second.size() >= 2) pieces.push_back(second);
    } else {
      pieces.push_back(line);
    }

    const EndRef fromEnd{e, true}, toEnd{e, false};
    // Headings of the neighbouring streets, both taken in this street's forward sense and set only
    // at continuation nodes. The one before is negated because OutDirection points away from the
    // shared node, back along the neighbour.
    std::optional<Vector3> before, after;
    if (NodeAt(fromEnd).kind == NodeKind::Continuation) before = -OutDirection(Other(NodeAt(fromEnd), fromEnd));
    if (NodeAt(toEnd).kind == NodeKind::Continuation) after = OutDirection(Other(NodeAt(toEnd), toEnd));

    const int lf = edge.LanesForward, lb = edge.LanesBackward;
    std::vector<int> previousRoads;
    for (size_t p = 0; p < pieces.size(); ++p) {
      const std::vector<Vector3>& centre = pieces[p];
      const std::optional<Vector3> pieceBefore = p == 0 ? before : std::nullopt;
      const std::optional<Vector3> pieceAfter = p + 1 == pieces.size() ? after : std::nullopt;
      std::vector<std::vector<Vector3>> forward, backward;
      for (int k = 0; k < lf; ++k)
        forward.push_back(LanePolyline::Offset(centre, LaneOffset(k, lf, lb, edge.LaneWidth), pieceBefore, pieceAfter));
      // Offsets are measured against the forward centre line, so a backward lane's own offset is
      // negated and the lane counts are swapped.
      for (int k = 0; k < lb; ++k)
        backward.push_back(LanePolyline::Offset(centre, -LaneOffset(k, lb, lf, edge.LaneWidth), pieceBefore, pieceAfter));

      std::vector<int> roads;
      for (size_t seg = 0; seg + 1 < centre.size(); ++seg) {
        // Lane order is fixed here: forward lanes get ids 0 to lf - 1, backward lanes start at lf.
        // The links and ports below rely on it.
        TrafficRoadData& road = NewRoad(-1);
        for (int k = 0; k < lf; ++k)
          LaneCurveBuilder::Straight(NewLane(road), forward[static_cast<size_t>(k)][seg],
                                     forward[static_cast<size_t>(k)][seg + 1]);
        for (int k = 0; k < lb; ++k)
          LaneCurveBuilder::Straight(NewLane(road), backward[static_cast<size_t>(k)][seg + 1],
                                     backward[static_cast<size_t>(k)][seg]);
        roads.push_back(road.roadId);
      }
      // Forward lanes run on into the next stretch, backward lanes back into the one before (also across
      // the seam, from the last stretch of the first piece to the first of the second).
      std::vector<int> chain = previousRoads;
      chain.insert(chain.end(), roads.begin(), roads.end());
      // Starts at the last road of the piece before, so links within that piece are not made
      // twice. With previous roads 4, 5 and new roads 6, 7 it links 5 with 6 and 6 with 7.
      for (size_t i = previousRoads.empty() ? 0 : previousRoads.size() - 1; i + 1 < chain.size(); ++i) {
        for (int k = 0; k < lf; ++k) Link({chain[i], k}, {chain[i + 1], k});
        for (int k = 0; k < lb; ++k) Link({chain[i + 1], lf + k}, {chain[i], lf + k});
      }
      if (p == 0) {
        for (int k = 0; k < lb; ++k) info.atFrom.arriving.push_back({roads.front(), lf + k});
        for (int k = 0; k < lf; ++k) info.atFrom.leaving.push_back({roads.front(), k});
      }
      if (p + 1 == pieces.size()) {
        for (int k = 0; k < lf; ++k) info.atTo.arriving.push_back({roads.back(), k});
        for (int k = 0; k < lb; ++k) info.atTo.leaving.push_back({roads.back(), lf + k});
      }
      previousRoads = roads;
    }
  }

  void JoinContinuation(NodeInfo& node) {
    const Ports& a = PortsOf(node.ends[0]);
    const Ports& b = PortsOf(node.ends[1]);
    // ClassifyNodes has matched the lane counts, but a street that was too short has empty ports;
    // the size checks then link nothing.
    for (size_t k = 0; k < a.arriving.size() && k < b.leaving.size(); ++k) Link(a.arriving[k], b.leaving[k]);
    for (size_t k = 0; k < b.arriving.size() && k < a.leaving.size(); ++k) Link(b.arriving[k], a.leaving[k]);
  }

  // Street lanes are straight, so the line from first to last cached point is their heading. An
  // arriving lane meets the node at its end, a leaving lane at its start.
  JunctionBuilder::Port PortAt(const JointLaneData& address, bool arriving) {
    const LaneBezierHandler& b = Lane(address).bezier;
    const Vector3 dir = LanePolyline::Flat(b.CachedPoints[3] - b.CachedPoints[0]);
    return {arriving ? b.CachedPoints[3] : b.CachedPoints[0], dir};
  }

  void BuildJunction(NodeInfo& node, int junctionId) {
    std::vector<JunctionBuilder::Approach> approaches;
    // Runs parallel to `approaches`: a path's approach and lane numbers index both, one for
    // geometry and the other for addresses.
    std::vector<const Ports*> ports;
    for (const EndRef& end : node.ends) {
      const Ports& p = PortsOf(end);
      JunctionBuilder::Approach a;
      a.OutDirection = OutDirection(end);
      for (const JointLaneData& lane : p.arriving) a.Arriving.push_back(PortAt(lane, true));
      for (const JointLaneData& lane : p.leaving) a.Leaving.push_back(PortAt(lane, false));
      approaches.push_back(std::move(a));
      ports.push_back(&p);
    }
    const std::vector<JunctionBuilder::Path> paths = JunctionBuilder::Paths(approaches, s);
    if (paths.empty()) {
      for (const Ports* p : ports)
        if (!p->arriving.empty() || !p->leaving.empty()) {
          Warn("a junction at (" + std::to_string(node.position.x) + ", " + std::to_string(node.position.z) +
               ") has no way through; its lanes end there");
          break;
        }
      return;
    }
    TrafficRoadData& road = NewRoad(junctionId);
    // Each path becomes one lane, linked in from the arriving street lane and out to the leaving
    // one. No road is added in this loop, so `road` stays valid, while `lane` holds only until the
    // next NewLane.
    for (const JunctionBuilder::Path& path : paths) {
      const JunctionBuilder::Port& in =
          approaches[static_cast<size_t>(path.FromApproach)].Arriving[static_cast<size_t>(path.FromLane)];
      const JunctionBuilder::Port& out =
          approaches[static_cast<size_t>(path.ToApproach)].Leaving[static_cast<size_t>(path.ToLane)];
      TrafficLaneData& lane = NewLane(road);
      LaneCurveBuilder::Turn(lane, in.Point, in.Direction, out.Point, out.Direction);
      // Turning round at a junction crosses every other path.
      lane.waitForClearIntersection = path.Kind == JunctionBuilder::Movement::UTurn && approaches.size() > 1;
      Link(ports[static_cast<size_t>(path.FromApproach)]->arriving[static_cast<size_t>(path.FromLane)],
           {road.roadId, lane.laneId});
      Link({road.roadId, lane.laneId}, ports[static_cast<size_t>(path.ToApproach)]->leaving[static_cast<size_t>(path.ToLane)]);
    }
    TrafficRoadData& junction = result.Map.roadData[static_cast<size_t>(road.roadId)];
    // Needs every path in place, and the flags below read the overlap lists it fills.
    LaneOverlapFinder::Fill(junction, s.ConflictClearance);
    for (TrafficLaneData& lane : junction.lanes) {
      lane.dontWaitForThisLane =
          !lane.waitForClearIntersection && lane.startOverlappingLanes.empty() && lane.endOverlappingLanes.empty();
      lane.bezier.IsIntersection = true;
      lane.bezier.WaitForClearIntersection = lane.waitForClearIntersection;
      lane.bezier.DontWaitForThisLane = lane.dontWaitForThisLane;
    }
  }

  // The id is the road's index in roadData, which Lane() depends on, so roads must not be removed
  // or reordered. Adding one can move the others and invalidate references to them.
  TrafficRoadData& NewRoad(int intersectionId) {
    TrafficRoadData& road = result.Map.roadData.emplace_back();
    road.roadId = static_cast<int32_t>(result.Map.roadData.size() - 1);
    road.intersectionId = intersectionId;
    return road;
  }

  TrafficLaneData& NewLane(TrafficRoadData& road) {
    TrafficLaneData& lane = road.lanes.emplace_back();
    lane.roadId = road.roadId;
    lane.laneId = static_cast<int32_t>(road.lanes.size() - 1);
    lane.bezier.Name = "Road " + std::to_string(lane.roadId) + " Lane " + std::to_string(lane.laneId);
    return lane;
  }

  // Runs last, because the counts are plain copies of list sizes and would go out of date with a
  // later link.
  void FinishCounts() {
    MapTrafficData& map = result.Map;
    map.roadCount = static_cast<int32_t>(map.roadData.size());
    int deadEnds = 0;
    for (TrafficRoadData& road : map.roadData) {
      road.laneCount = static_cast<int32_t>(road.lanes.size());
      for (TrafficLaneData& lane : road.lanes) {
        lane.jointLaneCount = static_cast<int32_t>(lane.jointLanes.size());
        lane.startOverlappingLaneCount = static_cast<int32_t>(lane.startOverlappingLanes.size());
        lane.endOverlappingLaneCount = static_cast<int32_t>(lane.endOverlappingLanes.size());
        deadEnds += lane.jointLaneCount == 0;
      }
    }
    if (deadEnds > 0) Warn(std::to_string(deadEnds) + " lanes lead nowhere (one-way streets into dead ends)");
  }

  const RoadGraph& graph;
  const LaneGeneratorSettings& s;
  std::unordered_map<int, int> nodeIndex;
  std::vector<NodeInfo> nodes;
  std::vector<EdgeInfo> edges;
  LaneGenerator::Result result;
};

}  // namespace

LaneGenerator::Result LaneGenerator::Generate(const RoadGraph& graph, const LaneGeneratorSettings& settings) {
  return Generator(graph, settings).Run();
}

}  // namespace sv
