#pragma once
// Small surfaces for the navigation tests: flat rectangles of road and pavement.

#include "platform/nav/NavGeometry.h"

namespace sv::test {

/// A flat rectangle from (x0, z0) to (x1, z1) at height y.
inline void AddRect(NavGeometry& g, float x0, float z0, float x1, float z1, float y, NavArea area) {
  g.AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, area);
}

/// A straight street along z: carriageway |x| <= 5 at y = 0 and 3 m pavements raised by a 0.15 m kerb.
inline NavGeometry Street(float length = 40.0f) {
  NavGeometry g;
  const float h = length * 0.5f;
  AddRect(g, -5, -h, 5, h, 0.0f, NavArea::Road);
  AddRect(g, 5, -h, 8, h, 0.15f, NavArea::Pavement);
  AddRect(g, -8, -h, -5, h, 0.15f, NavArea::Pavement);
  return g;
}

}  // namespace sv::test
