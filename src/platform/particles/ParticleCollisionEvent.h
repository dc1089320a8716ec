#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class Collider;

/// Where one particle hit a collider in the last simulated frame; a copy, safe to keep.
struct ParticleCollisionEvent {
  Vector3 intersection;    ///< World point where the particle met the surface (metres).
  Vector3 normal;          ///< Unit surface normal there, facing the particle.
  Vector3 velocity;        ///< The particle's world velocity as it arrived (m/s), before any bounce.
  Ref<Collider> collider;  ///< The collider hit; empty once that collider is destroyed.
};

}  // namespace sv
