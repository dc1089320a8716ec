/*
 * Turns straight street lines into junctions and the road stretches between them. Lay tests each
 * line against the others with Meet, notes the crossings on each line and records one junction per
 * point. It then sorts a line's crossings together with its two ends and adds the gaps as roads.
 * Junctions are finished before the first road is cut, because road ends are pulled back by half
 * the final junction size.
 */
#include "maps/StreetPlan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sv {

namespace {
constexpr float kTouch = 0.01f;
// Shorter stubs between two junctions are left out: the junctions' squares cover them.
constexpr float kShortest = 0.5f;

// Rounds to whole centimetres, so a crossing reached from either line finds the same junction:
// 585.0 and 585.002 both give 58500.
std::pair<long, long> Key(Vector2 p) { return {std::lround(p.x * 100.0f), std::lround(p.y * 100.0f)}; }
}  // namespace

int StreetPlan::Add(StreetLine line) {
  lines.push_back(std::move(line));
  return static_cast<int>(lines.size()) - 1;
}

bool StreetPlan::Meet(const StreetLine& a, const StreetLine& b) {
  if (a.AlongX == b.AlongX) return false;
  return b.Coord >= a.From - kTouch && b.Coord <= a.To + kTouch && a.Coord >= b.From - kTouch &&
         a.Coord <= b.To + kTouch;
}

void StreetPlan::Lay(CityLayout& layout) const {
  // Junctions first: each is as wide as the widest line through it.
  std::map<std::pair<long, long>, size_t> junctionAt;
  std::vector<std::vector<float>> crossings(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each meeting pair comes up twice, once per line, so both lines get the crossing; the second
    // visit finds the junction already there.
    for (size_t k = 0; k < lines.size(); ++k) {
      if (!Meet(lines[i], lines[k])) continue;
      crossings[i].push_back(lines[k].Coord);
      const Vector2 at = lines[i].At(lines[k].Coord);
      const float size = std::max(lines[i].Width, lines[k].Width);
      auto [it, added] = junctionAt.emplace(Key(at), layout.Junctions.size());
      if (added)
        layout.Junctions.push_back({at, size});
      else
        layout.Junctions[it->second].Size = std::max(layout.Junctions[it->second].Size, size);
    }
  }
  auto halfJunction = [&](const StreetLine& line, float along) {
    auto it = junctionAt.find(Key(line.At(along)));
    return it == junctionAt.end() ? 0.0f : layout.Junctions[it->second].Size * 0.5f;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const StreetLine& line = lines[i];
    std::vector<float> stops = crossings[i];
    stops.push_back(line.From);
    stops.push_back(line.To);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end(), [](float a, float b) { return std::fabs(a - b) < kTouch; }),
                stops.end());
    for (size_t s = 0; s + 1 < stops.size(); ++s) {
      // Between 17 m wide avenues at 0 and 585, a is 8.5 and b is 576.5, giving a road 568 m long.
      const float a = stops[s] + halfJunction(line, stops[s]);
      const float b = stops[s + 1] - halfJunction(line, stops[s + 1]);
      if (b - a < kShortest) continue;
      CityRoad road;
      road.Center = line.At((a + b) * 0.5f);
      road.Length = b - a;
      road.Width = line.Width;
      road.AlongX = line.AlongX;
      road.Name = line.Name;
      road.Lanes = line.Lanes;
      road.Speed = line.Speed;
      layout.Roads.push_back(std::move(road));
    }
  }
}

}  // namespace sv
