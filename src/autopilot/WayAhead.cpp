#include "autopilot/WayAhead.h"

#include <algorithm>
#include <cmath>

namespace sv {
namespace {

constexpr float kClear = 1e9f;

// Metres along `path` to where `p` lies within `reach` of it, or kClear. Behind the vehicle does not count.
float AlongTo(const std::vector<Vector3>& path, Vector3 p, float reach) {
  float along = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Vector3 a = path[i], b = path[i + 1];
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::hypot(dx, dz);
    if (length < 1e-3f) continue;
    const float t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / length;
    if (t >= (i == 0 ? 0.0f : -reach) && t <= length + reach) {
      const float side = std::fabs((p.x - a.x) * dz - (p.z - a.z) * dx) / length;
      if (side < reach) return along + std::max(0.0f, t);
    }
    along += length;
  }
  return kClear;
}

}  // namespace

float ClearAlong(const std::vector<Vector3>& path, const std::vector<Mover>& movers, float lookSeconds) {
  float nearest = kClear;
  for (const Mover& m : movers)
    // Where they are and where they will be over the next seconds, a quarter second apart.
    for (float t = 0.0f; t <= lookSeconds + 1e-3f; t += 0.25f)
      nearest = std::min(nearest, AlongTo(path, m.position + m.velocity * t, m.reach));
  return nearest;
}

}  // namespace sv
