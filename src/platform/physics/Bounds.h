#pragma once
// An axis-aligned box in world space (metres).

#include "platform/math/Vector3.h"

namespace sv {

struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< Half the size on each axis.

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

}  // namespace sv
