/*
 * Turns a road graph into triangles tagged as road, pavement or crossing. A first pass over the
 * edges gathers, per node, how many edge ends meet there and the widest half-width among them. A
 * second pass lays strips along the streets and uses those two values to hold pavements and
 * crossings clear of junctions, so it cannot start until the first has seen the whole graph. Round
 * patches then fill the nodes. It all goes into one NavGeometry, where surfaces may overlap.
 */
#include "traffic/RoadSurfaceBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "traffic/LanePolyline.h"

namespace sv {
namespace {

constexpr int kPatchSides = 12;

// Half the carriageway, both directions together: 2 + 2 lanes of 3.5 m give 7 m.
float HalfWidth(const RoadEdge& e) { return static_cast<float>(e.LanesForward + e.LanesBackward) * e.LaneWidth * 0.5f; }

/// A strip `from`..`to` metres right of each segment of `line` (negative: left), raised by `lift`.
void Strip(NavGeometry& g, const std::vector<Vector3>& line, float from, float to, float lift, NavArea area) {
  // Written as i + 1 < size because size - 1 would wrap round for an empty line.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector3 a = line[i], b = line[i + 1];
    const Vector3 right = LanePolyline::RightOf(LanePolyline::Flat(b - a));
    const Vector3 up{0.0f, lift, 0.0f};
    g.AddQuad(a + right * from + up, b + right * from + up, b + right * to + up, a + right * to + up, area);
  }
}

}  // namespace

NavGeometry RoadSurfaceBuilder::Build(const RoadGraph& graph, const RoadSurfaceSettings& s) {
  NavGeometry g;
  std::unordered_map<int, const RoadNode*> nodes;
  std::unordered_map<int, int> degree;
  std::unordered_map<int, float> patch;
  for (const RoadNode& n : graph.Nodes) nodes[n.Id] = &n;
  for (const RoadEdge& e : graph.Edges) {
    if (!nodes.count(e.From) || !nodes.count(e.To)) continue;
    for (int end : {e.From, e.To}) {
      ++degree[end];
      patch[end] = std::max(patch[end], HalfWidth(e));
    }
  }
  for (const RoadEdge& e : graph.Edges) {
    auto from = nodes.find(e.From), to = nodes.find(e.To);
    if (from == nodes.end() || to == nodes.end()) continue;
    std::vector<Vector3> line{from->second->Position};
    line.insert(line.end(), e.Points.begin(), e.Points.end());
    line.push_back(to->second->Position + e.WrapOffset);
    line = LanePolyline::Simplify(line, 0.05f);
    if (line.size() < 2) continue;
    // Across a wrapping map's seam the far half is drawn where the far node really is.
    std::vector<std::vector<Vector3>> pieces{line};
    if (e.WrapOffset.SqrMagnitude() > 0.0f) {
      const float half = LanePolyline::Length(line) * 0.5f;
      // The line runs on past the seam, so its second half is shifted back by the offset that was
      // added to the end node.
      std::vector<Vector3> far = LanePolyline::Trim(line, half, 0.0f);
      for (Vector3& p : far) p -= e.WrapOffset;
      pieces = {LanePolyline::Trim(line, 0.0f, half), far};
    }
    const float hw = HalfWidth(e);
    // A dead end has degree 1 and is not trimmed: its pavements run to the end of the street.
    const float trimFrom = degree[e.From] > 1 ? patch[e.From] : 0.0f;
    const float trimTo = degree[e.To] > 1 ? patch[e.To] : 0.0f;
    for (size_t p = 0; p < pieces.size(); ++p) {
      const std::vector<Vector3>& piece = pieces[p];
      Strip(g, piece, -hw, hw, 0.0f, NavArea::Road);
      const float a = p == 0 ? trimFrom : 0.0f, b = p + 1 == pieces.size() ? trimTo : 0.0f;
      const std::vector<Vector3> walk = LanePolyline::Trim(piece, a, b);
      if (walk.size() >= 2) {
        Strip(g, walk, hw, hw + s.PavementWidth, s.KerbHeight, NavArea::Pavement);
        Strip(g, walk, -hw - s.PavementWidth, -hw, s.KerbHeight, NavArea::Pavement);
      }
      // Where people cross at a junction.
      const float length = LanePolyline::Length(piece);
      // With a trim of 7, a crossing of 3 and a street of 100 m, cutting 7 and 90 leaves the
      // stretch from 7 to 10. A node of degree 2 is a mere bend and gets none; the length test
      // keeps the second cut above zero.
      if (p == 0 && degree[e.From] > 2 && length > trimFrom + s.CrossingWidth)
        Strip(g, LanePolyline::Trim(piece, trimFrom, length - trimFrom - s.CrossingWidth), -hw, hw, 0.0f, NavArea::Crossing);
      if (p + 1 == pieces.size() && degree[e.To] > 2 && length > trimTo + s.CrossingWidth)
        Strip(g, LanePolyline::Trim(piece, length - trimTo - s.CrossingWidth, trimTo), -hw, hw, 0.0f, NavArea::Crossing);
    }
  }
  // A round patch over every junction and dead end, as wide as its widest street.
  for (const auto& [id, radius] : patch) {
    const Vector3 c = nodes[id]->Position;
    for (int k = 0; k < kPatchSides; ++k) {
      const float a0 = 2.0f * Mathf::PI * static_cast<float>(k) / kPatchSides;
      const float a1 = 2.0f * Mathf::PI * static_cast<float>(k + 1) / kPatchSides;
      // Corners are pushed out so that the middles of the flat sides lie at the radius: 7 m
      // becomes about 7.25 with 12 sides.
      const float r = radius / std::cos(Mathf::PI / kPatchSides);
      g.AddTriangle(c, c + Vector3{std::sin(a1) * r, 0.0f, std::cos(a1) * r},
                    c + Vector3{std::sin(a0) * r, 0.0f, std::cos(a0) * r}, NavArea::Road);
    }
  }
  return g;
}

}  // namespace sv
