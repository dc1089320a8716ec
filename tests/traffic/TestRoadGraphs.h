#pragma once
// Road graphs built in code for the traffic tests: grids, a ring, junctions of a few streets, and a grid
// on a map that wraps at its edge.

#include <cmath>
#include <vector>

#include "maps/RoadGraph.h"

namespace sv::test {

inline int AddNode(RoadGraph& g, Vector3 p) {
  const int id = static_cast<int>(g.Nodes.size());
  g.Nodes.push_back({id, p});
  return id;
}

inline RoadEdge& AddEdge(RoadGraph& g, int from, int to, int forward = 1, int backward = 1, float width = 3.5f) {
  RoadEdge e;
  e.Id = static_cast<int>(g.Edges.size());
  e.From = from;
  e.To = to;
  e.LanesForward = forward;
  e.LanesBackward = backward;
  e.LaneWidth = width;
  g.Edges.push_back(e);
  return g.Edges.back();
}

/// rows × cols junctions `block` metres apart, centred on the origin, `lanes` lanes each way.
inline RoadGraph Grid(int rows, int cols, float block, int lanes = 1) {
  RoadGraph g;
  g.MapName = "Grid";
  g.MapSize = std::max(rows, cols) * block + 200.0f;
  const float x0 = -(cols - 1) * block * 0.5f, z0 = -(rows - 1) * block * 0.5f;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) AddNode(g, {x0 + c * block, 0, z0 + r * block});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int id = r * cols + c;
      if (c + 1 < cols) AddEdge(g, id, id + 1, lanes, lanes);
      if (r + 1 < rows) AddEdge(g, id, id + cols, lanes, lanes);
    }
  return g;
}

/// The same grid on a map exactly `cols × block` wide that wraps: the last column and row join the first.
inline RoadGraph WrappingGrid(int n, float block, int lanes = 1) {
  RoadGraph g;
  g.MapName = "Wrap";
  g.MapSize = n * block;
  g.Wraps = true;
  const float x0 = -(n - 1) * block * 0.5f;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) AddNode(g, {x0 + c * block, 0, x0 + r * block});
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const int id = r * n + c;
      RoadEdge& east = AddEdge(g, id, r * n + (c + 1) % n, lanes, lanes);
      if (c + 1 == n) east.WrapOffset = {g.MapSize, 0, 0};
      RoadEdge& north = AddEdge(g, id, ((r + 1) % n) * n + c, lanes, lanes);
      if (r + 1 == n) north.WrapOffset = {0, 0, g.MapSize};
    }
  return g;
}

/// A circle of `count` nodes, radius `radius`: streets that bend into each other with no junction.
inline RoadGraph Ring(int count, float radius, int lanes = 1) {
  RoadGraph g;
  g.MapName = "Ring";
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * 3.14159265f * i / count;
    AddNode(g, {radius * std::cos(a), 0, radius * std::sin(a)});
  }
  for (int i = 0; i < count; ++i) AddEdge(g, i, (i + 1) % count, lanes, lanes);
  return g;
}

/// Streets of `length` metres from a centre node out along each of `headings` (degrees from north,
/// towards east), each ending in a dead end.
inline RoadGraph Star(const std::vector<float>& headings, float length = 80.0f, int lanes = 1) {
  RoadGraph g;
  g.MapName = "Star";
  const int centre = AddNode(g, {0, 0, 0});
  for (float h : headings) {
    const float a = h * 3.14159265f / 180.0f;
    const int end = AddNode(g, {length * std::sin(a), 0, length * std::cos(a)});
    AddEdge(g, centre, end, lanes, lanes);
  }
  return g;
}

}  // namespace sv::test
