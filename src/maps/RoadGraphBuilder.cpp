/*
 * Turns a layout's junctions and straight roads into nodes and edges. The constructor makes one
 * node per junction and indexes the junctions by their coordinates; Build then matches each road's
 * ends to them, adding a dead-end node where none fits. On a wrapping map, pieces that touch the
 * edge are set aside until all roads are seen, then joined in pairs.
 */
#include "maps/RoadGraphBuilder.h"

#include <cmath>
#include <map>
#include <utility>

namespace sv {

namespace {

constexpr float kTouch = 0.05f;

// Rounds a coordinate to steps of 5 cm so it can serve as a map key: 12.34 gives 246.8, hence 247.
long Key(float v) { return std::lround(v * 20.0f); }

class GraphBuilder {
 public:
  explicit GraphBuilder(const CityLayout& layout) : layout(layout) {
    graph.MapName = layout.Name;
    graph.MapSize = layout.GroundSize;
    graph.Wraps = layout.Wraps;
    for (size_t i = 0; i < layout.Junctions.size(); ++i) {
      const CityJunction& j = layout.Junctions[i];
      // The node id is the junction's index, which NodeAt relies on, so these nodes must go in
      // before any dead end.
      graph.Nodes.push_back({static_cast<int>(i), {j.Center.x, 0.0f, j.Center.y}});
      byZ[Key(j.Center.y)].push_back(i);
      byX[Key(j.Center.x)].push_back(i);
    }
  }

  RoadGraph Build() {
    // Seam pieces wait here for their other half: keyed by axis and the line's coordinate.
    std::map<std::pair<bool, long>, std::pair<int, const CityRoad*>> leaving, entering;
    const float h = layout.HalfSize();
    for (const CityRoad& road : layout.Roads) {
      const int from = NodeAt(road, road.Start(), -1.0f);
      const int to = NodeAt(road, road.End(), 1.0f);
      const float startAt = road.AlongX ? road.Start().x : road.Start().y;
      const float endAt = road.AlongX ? road.End().x : road.End().y;
      const long line = Key(road.AlongX ? road.Center.y : road.Center.x);
      // An end that meets a junction is an ordinary one even near the edge, hence the test for to
      // < 0 first.
      if (layout.Wraps && to < 0 && std::fabs(endAt - h) < kTouch) {
        leaving[{road.AlongX, line}] = {from, &road};
        continue;
      }
      if (layout.Wraps && from < 0 && std::fabs(startAt + h) < kTouch) {
        entering[{road.AlongX, line}] = {to, &road};
        continue;
      }
      Edge(road, from < 0 ? DeadEnd(road.Start()) : from, to < 0 ? DeadEnd(road.End()) : to, {});
    }
    for (const auto& [key, out] : leaving) {
      auto in = entering.find(key);
      const CityRoad& road = *out.second;
      if (in == entering.end()) {
        Edge(road, out.first, DeadEnd(road.End()), {});
        continue;
      }
      // The offset moves the entering piece's node one map width on, along the road's axis, so the
      // edge carries on past the seam. Lanes and name come from the leaving piece.
      const Vector3 offset = key.first ? Vector3{layout.GroundSize, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, layout.GroundSize};
      Edge(road, out.first, in->second.first, offset);
      // Matched halves are removed, so the last loop sees just those without a partner and gives
      // them a dead end at the seam.
      entering.erase(in);
    }
    for (const auto& [key, in] : entering) Edge(*in.second, DeadEnd(in.second->Start()), in.first, {});
    // A member is not moved on return by itself. The move empties the builder, so Build can run
    // once per object.
    return std::move(graph);
  }

 private:
  /// The junction a road's end runs into (`direction` -1 at its start, +1 at its end), or -1.
  int NodeAt(const CityRoad& road, Vector2 end, float direction) const {
    // A road along x keeps one y over its length, so just the junctions sharing that y can lie at
    // its ends.
    const auto& candidates = road.AlongX ? byZ : byX;
    auto it = candidates.find(Key(road.AlongX ? end.y : end.x));
    if (it == candidates.end()) return -1;
    for (size_t i : it->second) {
      const CityJunction& j = layout.Junctions[i];
      const float along = road.AlongX ? j.Center.x - end.x : j.Center.y - end.y;
      // The end must touch the junction's near side, half its size from the centre. A road ending
      // at x = 95 before a junction of size 10 at 100 gives 5 - 5 = 0, a match.
      if (std::fabs(along - direction * j.Size * 0.5f) < kTouch) return static_cast<int>(i);
    }
    return -1;
  }

  int DeadEnd(Vector2 at) {
    const int id = static_cast<int>(graph.Nodes.size());
    graph.Nodes.push_back({id, {at.x, 0.0f, at.y}});
    return id;
  }

  void Edge(const CityRoad& road, int from, int to, Vector3 wrapOffset) {
    RoadEdge e;
    e.Id = static_cast<int>(graph.Edges.size());
    e.From = from;
    e.To = to;
    e.LanesForward = e.LanesBackward = road.Lanes;
    e.LaneWidth = road.LaneWidth();
    e.Speed = road.Speed;
    e.Name = road.Name;
    e.WrapOffset = wrapOffset;
    graph.Edges.push_back(std::move(e));
  }

  const CityLayout& layout;
  RoadGraph graph;
  std::map<long, std::vector<size_t>> byZ, byX;
};

}  // namespace

RoadGraph BuildRoadGraph(const CityLayout& layout) { return GraphBuilder(layout).Build(); }

}  // namespace sv
