#include "missions/RoadRouter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>

#include "maps/RoadGraph.h"

namespace sv {

namespace {

constexpr float kNone = std::numeric_limits<float>::max();

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The point of segment ab nearest p on the ground, as the fraction along it.
float Along(Vector3 p, Vector3 a, Vector3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
  return length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

RoadRouter::RoadRouter(const RoadGraph& graph) {
  std::map<int, int> index;
  for (const RoadNode& node : graph.Nodes) {
    index[node.Id] = static_cast<int>(nodes.size());
    nodes.push_back(node.Position);
  }
  streetsAt.resize(nodes.size());
  for (const RoadEdge& edge : graph.Edges) {
    if (!index.count(edge.From) || !index.count(edge.To)) continue;
    Street s;
    s.from = index[edge.From];
    s.to = index[edge.To];
    s.forward = edge.LanesForward > 0;
    s.backward = edge.LanesBackward > 0;
    s.line = graph.Polyline(edge);
    s.wrap = edge.WrapOffset;
    for (size_t i = 0; i + 1 < s.line.size(); ++i) s.length += Vector3::Distance(s.line[i], s.line[i + 1]);
    streetsAt[static_cast<size_t>(s.from)].push_back(static_cast<int>(streets.size()));
    streetsAt[static_cast<size_t>(s.to)].push_back(static_cast<int>(streets.size()));
    streets.push_back(std::move(s));
  }
}

RoadRouter::Join RoadRouter::Nearest(Vector3 p) const {
  Join best;
  float bestDistance = kNone;
  for (size_t k = 0; k < streets.size(); ++k) {
    const std::vector<Vector3>& line = streets[k].line;
    float walked = 0.0f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const float t = Along(p, line[i], line[i + 1]);
      const Vector3 at = line[i] + (line[i + 1] - line[i]) * t;
      const float step = Vector3::Distance(line[i], line[i + 1]);
      if (const float d = Flat(p, at); d < bestDistance)
        bestDistance = d, best = {static_cast<int>(k), static_cast<int>(i), at, walked + step * t};
      walked += step;
    }
  }
  return best;
}

RoadRouter::Projection RoadRouter::Project(const std::vector<Vector3>& route, Vector3 p) {
  Projection best{route.empty() ? p : route.front(), route.empty() ? -1 : 0, kNone};
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const Vector3 at = route[i] + (route[i + 1] - route[i]) * Along(p, route[i], route[i + 1]);
    if (const float d = Flat(p, at); d < best.distance) best = {at, static_cast<int>(i), d};
  }
  if (route.size() == 1) best.distance = Flat(p, route.front());
  return best;
}

std::vector<Vector3> RoadRouter::Route(Vector3 from, Vector3 to) const {
  if (streets.empty()) return {};
  const Join start = Nearest(from), end = Nearest(to);
  std::vector<Vector3> route = Search(start, end, to, true);
  if (route.empty()) route = Search(start, end, to, false);
  if (!route.empty()) route.insert(route.begin(), from);
  return route;
}

// Dijkstra over the junctions, starting from both ends of the street `start` lies on (as far as its
// direction allows) and finishing on `end`'s street. Each junction remembers the offset it was reached
// at, so a way across a wrapping map's seam carries on past the edge.
std::vector<Vector3> RoadRouter::Search(const Join& start, const Join& end, Vector3 to, bool oneWay) const {
  const Street& s0 = streets[static_cast<size_t>(start.street)];
  const Street& s1 = streets[static_cast<size_t>(end.street)];
  const bool fwd0 = s0.forward || !oneWay, back0 = s0.backward || !oneWay;
  const bool fwd1 = s1.forward || !oneWay, back1 = s1.backward || !oneWay;

  std::vector<float> cost(nodes.size(), kNone);
  std::vector<Vector3> offset(nodes.size());
  std::vector<int> via(nodes.size(),
                       -1);  // the street a junction was reached along; -1 from the start street
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto reach = [&](int node, float c, Vector3 o, int street) {
    if (c >= cost[static_cast<size_t>(node)]) return;
    cost[static_cast<size_t>(node)] = c;
    offset[static_cast<size_t>(node)] = o;
    via[static_cast<size_t>(node)] = street;
    open.push({c, node});
  };
  if (back0) reach(s0.from, start.along, {}, -1);
  if (fwd0) reach(s0.to, s0.length - start.along, s0.wrap, -1);
  while (!open.empty()) {
    const auto [c, u] = open.top();
    open.pop();
    if (c > cost[static_cast<size_t>(u)]) continue;
    for (int k : streetsAt[static_cast<size_t>(u)]) {
      const Street& s = streets[static_cast<size_t>(k)];
      const Vector3 o = offset[static_cast<size_t>(u)];
      if (s.from == u && (s.forward || !oneWay)) reach(s.to, c + s.length, o + s.wrap, k);
      if (s.to == u && (s.backward || !oneWay)) reach(s.from, c + s.length, o - s.wrap, k);
    }
  }

  // The best way onto the end's street: from its start junction forwards, or from its end backwards.
  float best = kNone;
  bool fromStart = true;
  if (fwd1 && cost[static_cast<size_t>(s1.from)] < kNone)
    best = cost[static_cast<size_t>(s1.from)] + end.along;
  if (back1 && cost[static_cast<size_t>(s1.to)] < kNone &&
      cost[static_cast<size_t>(s1.to)] + s1.length - end.along < best)
    best = cost[static_cast<size_t>(s1.to)] + s1.length - end.along, fromStart = false;
  // Both on one street, the way straight along it.
  const bool same = start.street == end.street;
  const bool direct = same && ((end.along >= start.along && fwd0) || (end.along <= start.along && back0));
  if (direct && std::fabs(end.along - start.along) <= best) {
    std::vector<Vector3> way{start.point};
    if (end.along >= start.along)
      for (int i = start.segment + 1; i <= end.segment; ++i) way.push_back(s0.line[static_cast<size_t>(i)]);
    else
      for (int i = start.segment; i > end.segment; --i) way.push_back(s0.line[static_cast<size_t>(i)]);
    way.push_back(end.point);
    way.push_back(to);
    return way;
  }
  if (best == kNone) return {};

  // Back from the end point to the start point, one street at a time, then reversed. Each street adds
  // its points from the junction last reached (left out: it is in already) to the next one.
  // Past a seam the end lies beyond the edge too.
  const int entry = fromStart ? s1.from : s1.to;
  const Vector3 endShift =
      fromStart ? offset[static_cast<size_t>(entry)] : offset[static_cast<size_t>(entry)] - s1.wrap;
  std::vector<Vector3> back{to + endShift, end.point + endShift};
  // Points first..last of a street's line (down from first when `down`), none when the range is empty.
  auto add = [&](const Street& s, int first, int last, Vector3 shift, bool down) {
    for (int i = first; down ? i >= last : i <= last; i += down ? -1 : 1)
      back.push_back(s.line[static_cast<size_t>(i)] + shift);
  };
  const int last1 = static_cast<int>(s1.line.size()) - 1;
  int node = fromStart ? s1.from : s1.to;
  if (fromStart)
    add(s1, end.segment, 0, offset[static_cast<size_t>(node)], true);
  else
    add(s1, end.segment + 1, last1, offset[static_cast<size_t>(node)] - s1.wrap, false);
  while (via[static_cast<size_t>(node)] >= 0) {
    const Street& s = streets[static_cast<size_t>(via[static_cast<size_t>(node)])];
    const int last = static_cast<int>(s.line.size()) - 1;
    if (node == s.to) {
      add(s, last - 1, 0, offset[static_cast<size_t>(node)] - s.wrap, true);
      node = s.from;
    } else {
      add(s, 1, last, offset[static_cast<size_t>(node)], false);
      node = s.to;
    }
  }
  if (node == s0.from)
    add(s0, 1, start.segment, {}, false);
  else
    add(s0, static_cast<int>(s0.line.size()) - 2, start.segment + 1, {}, true);
  back.push_back(start.point);
  std::reverse(back.begin(), back.end());
  return back;
}

}  // namespace sv
