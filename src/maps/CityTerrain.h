#pragma once
// The height of a map's ground: flat at 0 except for its hills, each a cosine bell that meets the flat
// ground without an edge. On a wrapping map a hill near one edge rises on the other side too, so the
// ground is the same on both sides of the seam.

#include <vector>

#include "maps/CityLayout.h"

namespace sv {

class CityTerrain {
 public:
  explicit CityTerrain(const CityLayout& layout);

  /// Metres above the flat ground at (x, z); 0 away from every hill.
  float HeightAt(Vector2 p) const;
  /// Rise over run at (x, z) (0 on the flat; tan of the slope angle).
  float SlopeAt(Vector2 p) const;
  /// The highest point any hill reaches, metres.
  float MaxHeight() const;

  /// One hill's height at `distance` metres from its centre.
  static float BellHeight(const CityHill& hill, float distance);
  /// One hill's steepest slope (rise over run), halfway out.
  static float BellSlope(const CityHill& hill);

 private:
  /// From `p` to the hill's centre, through the seam when that is shorter.
  Vector2 Offset(Vector2 p, Vector2 centre) const;

  std::vector<CityHill> hills;
  float period = 0.0f;
};

}  // namespace sv
