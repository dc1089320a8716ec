#pragma once
// The map generator's streets before they are cut into stretches: straight lines along x or z, each with
// its width, lanes, speed class and name. Laying the plan out finds every crossing and T where lines
// meet, puts a junction there (as wide as the widest line through it) and turns each line into road
// stretches between its junctions. A line that ends on no other line ends there (a dead end), or at a
// wrapping map's edge, where the line laid on from the opposite edge goes on.

#include <string>
#include <vector>

#include "maps/CityLayout.h"

namespace sv {

struct StreetLine {
  bool AlongX = false;
  /// z of an east-west line, x of a north-south one, metres.
  float Coord = 0.0f;
  /// Where it starts and ends along its axis, metres (From < To).
  float From = 0.0f;
  float To = 0.0f;
  float Width = 10.0f;
  int Lanes = 1;
  RoadSpeedClass Speed = RoadSpeedClass::Street;
  std::string Name;

  /// The point `along` metres along the line's axis.
  Vector2 At(float along) const { return AlongX ? Vector2{along, Coord} : Vector2{Coord, along}; }
};

class StreetPlan {
 public:
  /// Returns the line's index.
  int Add(StreetLine line);
  const std::vector<StreetLine>& Lines() const { return lines; }
  StreetLine& Line(int index) { return lines[static_cast<size_t>(index)]; }

  /// Appends the stretches and junctions of every line to `layout`.
  void Lay(CityLayout& layout) const;

  /// Whether line `a` and line `b` cross or touch (one ends on the other).
  static bool Meet(const StreetLine& a, const StreetLine& b);

 private:
  std::vector<StreetLine> lines;
};

}  // namespace sv
