#pragma once

#include "platform/math/Vector3.h"

namespace sv {

/// The answer of a navigation-mesh query.
struct NavMeshHit {
  Vector3 Position;       ///< The point found on the mesh (an edge query: the point on the edge).
  Vector3 Normal;         ///< An edge query: unit horizontal direction from the edge to the source point.
  float Distance = 0.0f;  ///< Metres from the source point to Position.
  bool Hit = false;
};

}  // namespace sv
