/*
 * Measures, cuts, thins and offsets polylines given as point lists, returning new lists and
 * leaving the input alone. Trim and Simplify can return fewer than two points, so callers must
 * check the size before treating the result as a line.
 */
#include "traffic/LanePolyline.h"

#include <algorithm>
#include <cmath>

namespace sv {

float LanePolyline::Length(const std::vector<Vector3>& line) {
  float length = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) length += Vector3::Distance(line[i - 1], line[i]);
  return length;
}

// Works with distances a and b from the start: a line with points at 0, 4 and 10 m, trimmed by 1
// and 2, gives points at 1, 4 and 8. Negative trims count as zero, and trims that meet or pass
// each other give an empty line.
std::vector<Vector3> LanePolyline::Trim(const std::vector<Vector3>& line, float fromStart, float fromEnd) {
  if (line.size() < 2) return line;
  const float total = Length(line);
  const float a = std::max(0.0f, fromStart);
  const float b = std::min(total, total - fromEnd);
  std::vector<Vector3> out;
  if (b <= a) return out;
  float walked = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) {
    const float seg = Vector3::Distance(line[i - 1], line[i]);
    const float s0 = walked, s1 = walked + seg;
    if (out.empty() && a <= s1) {
      // An untrimmed end stays the very point it was, so lanes meeting there meet exactly.
      out.push_back(a <= 0.0f ? line[0] : Vector3::Lerp(line[i - 1], line[i], seg > 0 ? (a - s0) / seg : 0.0f));
    }
    if (!out.empty()) {
      if (b <= s1) {
        out.push_back(b >= total ? line.back() : Vector3::Lerp(line[i - 1], line[i], seg > 0 ? (b - s0) / seg : 1.0f));
        break;
      }
      // A start cut that falls exactly on a point yields that point twice; Simplify removes such a
      // pair.
      out.push_back(line[i]);
    }
    walked = s1;
  }
  return out;
}

std::vector<Vector3> LanePolyline::Simplify(const std::vector<Vector3>& line, float minGap) {
  std::vector<Vector3> out;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool last = i + 1 == line.size();
    if (!out.empty() && Vector3::Distance(out.back(), line[i]) < minGap) {
      // The end point replaces a close neighbour so the line keeps its true end: 0, 5, 5.005 with
      // a gap of 0.01 becomes 0, 5.005. The first point is never replaced, so a very short line
      // shrinks to one point.
      if (last && out.size() > 1) out.back() = line[i];
      continue;
    }
    out.push_back(line[i]);
  }
  return out;
}

std::optional<LanePolyline::Crossing> LanePolyline::LeavesSquare(const std::vector<Vector3>& line, float mapSize) {
  const float h = mapSize * 0.5f;
  auto inside = [&](Vector3 p) { return std::fabs(p.x) <= h && std::fabs(p.z) <= h; };
  if (line.empty() || !inside(line[0])) return std::nullopt;
  for (size_t i = 1; i < line.size(); ++i) {
    if (inside(line[i])) continue;
    const Vector3 a = line[i - 1], b = line[i];
    // The smallest fraction at which one coordinate reaches the edge.
    float t = 1.0f;
    for (int axis : {0, 2}) {
      const float va = axis == 0 ? a.x : a.z, vb = axis == 0 ? b.x : b.z;
      // With h = 500, going from (490, 490) to (510, 530) reaches the x edge at 0.5 and the z edge
      // at 0.25, so the line leaves at 0.25.
      if (std::fabs(vb) > h && vb != va) t = std::min(t, ((vb > 0 ? h : -h) - va) / (vb - va));
    }
    return Crossing{i - 1, Vector3::Lerp(a, b, t)};
  }
  return std::nullopt;
}

Vector3 LanePolyline::Flat(Vector3 v) { return Vector3{v.x, 0.0f, v.z}.Normalized(); }

std::vector<Vector3> LanePolyline::Offset(const std::vector<Vector3>& line, float offset,
                                          std::optional<Vector3> before, std::optional<Vector3> after) {
  const size_t n = line.size();
  std::vector<Vector3> out(n);
  for (size_t i = 0; i < n; ++i) {
    // The last point has no next segment and falls back to the previous one, so a single-point
    // line needs `after`.
    const Vector3 next = i + 1 < n ? Flat(line[i + 1] - line[i]) : after.value_or(Flat(line[i] - line[i - 1]));
    const Vector3 prev = i > 0 ? Flat(line[i] - line[i - 1]) : before.value_or(next);
    Vector3 normal = (RightOf(prev) + RightOf(next)).Normalized();
    // On a full reversal the two normals cancel out, so the outgoing side is used.
    if (normal.SqrMagnitude() == 0.0f) normal = RightOf(next);
    // A mitre reaches further out at a bend; beyond a right angle or so it is capped.
    const float reach = 1.0f / std::max(Vector3::Dot(normal, RightOf(next)), 0.5f);
    // At a right-angle bend the dot product is 0.707, so an offset of 2 moves the corner 2.83
    // along the bisector and both sides stay 2 away.
    out[i] = line[i] + normal * (offset * reach);
  }
  return out;
}

}  // namespace sv
