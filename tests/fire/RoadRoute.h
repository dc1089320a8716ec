#pragma once
// A route along a map's streets for the tests that drive: the shortest way on the road graph from
// the node ahead of the vehicle to the point of any street nearest the goal, as points to steer
// through. Streets across the wrap-around seam are left out.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <vector>

#include "maps/RoadGraph.h"

namespace sv::test {

inline float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The points to drive through from `from` (heading `forward`) to the street point nearest `goal`.
inline std::vector<Vector3> RoadRoute(const RoadGraph& roads, Vector3 from, Vector3 forward, Vector3 goal) {
  // The street point nearest the goal: on which edge, and where.
  const RoadEdge* best = nullptr;
  Vector3 stop;
  size_t stopAfter = 0;  // index of the polyline point before the stop
  float bestDistance = std::numeric_limits<float>::max();
  for (const RoadEdge& e : roads.Edges) {
    if (e.WrapOffset.SqrMagnitude() > 0.0f) continue;
    const std::vector<Vector3> line = roads.Polyline(e);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vector3 a = line[i], ab = line[i + 1] - a;
      const float t = std::clamp(Vector3::Dot(goal - a, ab) / std::max(ab.SqrMagnitude(), 1e-6f), 0.0f, 1.0f);
      const Vector3 p = a + ab * t;
      if (const float d = GroundDistance(p, goal); d < bestDistance) {
        bestDistance = d, best = &e, stop = p, stopAfter = i;
      }
    }
  }
  // The node ahead of the vehicle, nearest first.
  int start = -1;
  float startDistance = std::numeric_limits<float>::max();
  for (const RoadNode& n : roads.Nodes) {
    const Vector3 to = n.Position - from;
    const float d = GroundDistance(n.Position, from);
    if (Vector3::Dot(to, forward) > 0.0f && d < startDistance) startDistance = d, start = n.Id;
  }
  if (!best || start < 0) return {};

  // Dijkstra over the nodes, the streets both ways.
  std::map<int, std::vector<const RoadEdge*>> touching;
  for (const RoadEdge& e : roads.Edges)
    if (e.WrapOffset.SqrMagnitude() == 0.0f) touching[e.From].push_back(&e), touching[e.To].push_back(&e);
  std::map<int, float> cost{{start, 0.0f}};
  std::map<int, const RoadEdge*> via;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [c, node] = open.top();
    open.pop();
    if (c > cost[node]) continue;
    for (const RoadEdge* e : touching[node]) {
      const int other = e->From == node ? e->To : e->From;
      const float next = c + roads.Length(*e);
      if (!cost.count(other) || next < cost[other]) cost[other] = next, via[other] = e, open.push({next, other});
    }
  }
  // Into the goal's street from whichever end is nearer by road.
  const std::vector<Vector3> goalLine = roads.Polyline(*best);
  auto reach = [&](int node) { return cost.count(node) ? cost[node] : std::numeric_limits<float>::max(); };
  const bool fromStart = reach(best->From) + GroundDistance(goalLine.front(), stop) <=
                         reach(best->To) + GroundDistance(goalLine.back(), stop);
  const int entry = fromStart ? best->From : best->To;
  std::vector<Vector3> route;
  for (int node = entry; node != start && via.count(node);) {
    const RoadEdge* e = via[node];
    std::vector<Vector3> line = roads.Polyline(*e);
    if (e->From == node) std::reverse(line.begin(), line.end());  // drive it towards `node`
    for (size_t i = line.size(); i-- > 1;) route.push_back(line[i]);
    node = e->From == node ? e->To : e->From;
  }
  route.push_back(roads.FindNode(start)->Position);
  std::reverse(route.begin(), route.end());
  if (fromStart)
    for (size_t i = 1; i <= stopAfter; ++i) route.push_back(goalLine[i]);
  else
    for (size_t i = goalLine.size() - 2; i > stopAfter; --i) route.push_back(goalLine[i]);
  route.push_back(stop);
  return route;
}

}  // namespace sv::test
