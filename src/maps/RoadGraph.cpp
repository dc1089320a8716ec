/*
 * Looks up nodes by a linear search over their ids, and builds an edge's centre line from its two
 * nodes and its shape points; Length sums that line's segments, giving 0 when a node is missing.
 */
#include "maps/RoadGraph.h"

namespace sv {

const RoadNode* RoadGraph::FindNode(int id) const {
  for (const RoadNode& node : Nodes) {
    if (node.Id == id) return &node;
  }
  return nullptr;
}

std::vector<Vector3> RoadGraph::Polyline(const RoadEdge& edge) const {
  const RoadNode* from = FindNode(edge.From);
  const RoadNode* to = FindNode(edge.To);
  if (!from || !to) return {};
  std::vector<Vector3> line;
  line.reserve(edge.Points.size() + 2);
  line.push_back(from->Position);
  line.insert(line.end(), edge.Points.begin(), edge.Points.end());
  // An end node at x = -2200 with an offset of 4496 is drawn at 2296.
  line.push_back(to->Position + edge.WrapOffset);
  return line;
}

float RoadGraph::Length(const RoadEdge& edge) const {
  std::vector<Vector3> line = Polyline(edge);
  float length = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) length += (line[i] - line[i - 1]).Magnitude();
  return length;
}

}  // namespace sv
