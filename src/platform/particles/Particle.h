#pragma once
// One live particle, and the frame that maps a system's simulation space to the world.

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

struct Particle {
  Vector3 position;       ///< Metres, in the system's simulation space.
  Vector3 velocity;       ///< Metres per second, in the same space.
  Vector3 testedFrom;     ///< Where its last collision test ended; the next one starts here.
  float size = 1.0f;      ///< Start diameter in metres (the size curve scales it).
  float age = 0.0f;       ///< Seconds since birth.
  float lifetime = 1.0f;  ///< Seconds it lives; it is gone once age reaches this.
  uint32_t serial = 0;    ///< Birth order within its system (wraps).

  float NormalizedAge() const { return age / lifetime; }
};

/// A world-space system's particles are in world coordinates; a local one's are relative to the
/// emitter's position and rotation (its scale is ignored), so they move with it.
struct ParticleSpace {
  Vector3 origin;
  Quaternion rotation = Quaternion::Identity();
  bool local = false;

  Vector3 PointToWorld(Vector3 p) const { return local ? origin + rotation * p : p; }
  Vector3 VectorToWorld(Vector3 v) const { return local ? rotation * v : v; }
  Vector3 PointFromWorld(Vector3 p) const { return local ? Quaternion::Inverse(rotation) * (p - origin) : p; }
  Vector3 VectorFromWorld(Vector3 v) const { return local ? Quaternion::Inverse(rotation) * v : v; }
};

}  // namespace sv
