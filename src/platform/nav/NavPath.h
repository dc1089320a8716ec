#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

/// A path over a navigation mesh as the corners to steer through, start and end included.
struct NavPath {
  std::vector<Vector3> Corners;
  /// False when the goal could not be reached and the path ends at the nearest reachable point.
  bool Complete = false;
};

}  // namespace sv
