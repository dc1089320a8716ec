#pragma once
// Engine-internal: an exact ray test against a box. Bullet's convex ray tests lose short rays against
// very large boxes (a map's ground slab), so plain boxes are met here instead.

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace sv {

/// Where the segment from→to (box frame) first enters a box of half extents `half`: the fraction along
/// the segment and the outward normal. A segment that starts inside finds nothing, like Bullet's rays.
inline bool RayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half,
                         btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  btScalar enter = 0.0f, leave = 1.0f;
  int axis = -1;
  btScalar sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - from[i]) / d[i];
    btScalar t1 = (half[i] - from[i]) / d[i];
    btScalar s = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside
  fraction = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

}  // namespace sv
