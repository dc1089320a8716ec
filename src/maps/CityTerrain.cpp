/*
 * Works out ground height and slope by adding up the hills' cosine bells, measuring each point
 * from a hill's centre the short way round, so that both sides of a wrapping map's seam agree.
 */
#include "maps/CityTerrain.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

CityTerrain::CityTerrain(const CityLayout& layout) : hills(layout.Hills), period(layout.Wraps ? layout.GroundSize : 0.0f) {}

Vector2 CityTerrain::Offset(Vector2 p, Vector2 centre) const {
  Vector2 d = p - centre;
  if (period > 0.0f) {
    // With a period of 4496, a difference of 4400 becomes -96: the hill is nearer through the
    // seam.
    d.x -= period * std::round(d.x / period);
    d.y -= period * std::round(d.y / period);
  }
  return d;
}

float CityTerrain::BellHeight(const CityHill& hill, float distance) {
  if (distance >= hill.Radius) return 0.0f;
  return hill.Height * 0.5f * (1.0f + std::cos(kPi * distance / hill.Radius));
}

float CityTerrain::BellSlope(const CityHill& hill) { return hill.Height * kPi / (2.0f * hill.Radius); }

float CityTerrain::HeightAt(Vector2 p) const {
  float h = 0.0f;
  for (const CityHill& hill : hills) h += BellHeight(hill, Offset(p, hill.Center).Magnitude());
  return h;
}

float CityTerrain::SlopeAt(Vector2 p) const {
  // The bells' gradients add up.
  Vector2 g;
  for (const CityHill& hill : hills) {
    const Vector2 d = Offset(p, hill.Center);
    const float r = d.Magnitude();
    // The slope is zero at the very centre, and skipping it keeps `dh / r` from dividing by zero.
    if (r >= hill.Radius || r < 1e-4f) continue;
    const float dh = -hill.Height * 0.5f * kPi / hill.Radius * std::sin(kPi * r / hill.Radius);
    g += d * (dh / r);
  }
  return g.Magnitude();
}

float CityTerrain::MaxHeight() const {
  float best = 0.0f;
  for (const CityHill& hill : hills) best = std::max(best, HeightAt(hill.Center));
  return best;
}

}  // namespace sv
