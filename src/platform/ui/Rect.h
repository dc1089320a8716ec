#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner (y up), in whatever units the owner states.

#include "platform/math/Vector2.h"

namespace sv {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }
  /// Edges included.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return Vector2(a.x, a.y) == Vector2(b.x, b.y) && Vector2(a.width, a.height) == Vector2(b.width, b.height);
  }
};

}  // namespace sv
