#include "maps/CityLayout.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {
// Each side of a road keeps this much of its width for parked cars and the gutter.
constexpr float kShoulder = 1.5f;
}  // namespace

CityRect CityRect::Intersection(const CityRect& o) const {
  return {{std::max(Min.x, o.Min.x), std::max(Min.y, o.Min.y)}, {std::min(Max.x, o.Max.x), std::min(Max.y, o.Max.y)}};
}

float CityRect::Distance(Vector2 p) const {
  const float dx = std::max({Min.x - p.x, 0.0f, p.x - Max.x});
  const float dz = std::max({Min.y - p.y, 0.0f, p.y - Max.y});
  return std::sqrt(dx * dx + dz * dz);
}

CityRect CityRoad::Area() const {
  return CityRect::Around(Center, AlongX ? Vector2{Length, Width} : Vector2{Width, Length});
}

Vector2 CityRoad::Start() const {
  return AlongX ? Vector2{Center.x - Length * 0.5f, Center.y} : Vector2{Center.x, Center.y - Length * 0.5f};
}

Vector2 CityRoad::End() const {
  return AlongX ? Vector2{Center.x + Length * 0.5f, Center.y} : Vector2{Center.x, Center.y + Length * 0.5f};
}

float CityRoad::LaneWidth() const {
  return std::max(2.0f, (Width - 2.0f * kShoulder) / (2.0f * static_cast<float>(std::max(1, Lanes))));
}

float CityLayout::DistanceOnMap(const CityRect& area, Vector2 p) const {
  if (!Wraps) return area.Distance(p);
  // The nearest image of the point, then the plain distance; exact for areas up to the map's size.
  const Vector2 c = area.Center(), half = area.Size() * 0.5f;
  Vector2 d = p - c;
  d.x -= GroundSize * std::round(d.x / GroundSize);
  d.y -= GroundSize * std::round(d.y / GroundSize);
  const float ex = std::max(std::fabs(d.x) - half.x, 0.0f), ez = std::max(std::fabs(d.y) - half.y, 0.0f);
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace sv
