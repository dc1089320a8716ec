#pragma once
// The surfaces a navigation mesh is built from: triangles in world space (metres), each tagged with
// what it is. Winding does not matter; steep triangles are left out by the build.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavArea.h"

namespace sv {

struct NavGeometry {
  std::vector<Vector3> Vertices;
  /// Three indices into Vertices per triangle.
  std::vector<int> Triangles;
  /// One per triangle.
  std::vector<NavArea> Areas;

  int TriangleCount() const { return static_cast<int>(Areas.size()); }
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavArea area) {
    const int base = static_cast<int>(Vertices.size());
    Vertices.insert(Vertices.end(), {a, b, c});
    Triangles.insert(Triangles.end(), {base, base + 1, base + 2});
    Areas.push_back(area);
  }
  /// A quad a-b-c-d (in order round its edge) as two triangles.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, NavArea area) {
    AddTriangle(a, b, c, area);
    AddTriangle(a, c, d, area);
  }
};

}  // namespace sv
