#pragma once
// The collision half of a particle system: tests its particles against physics colliders within a
// per-frame budget of queries, bounces or kills those that hit, and keeps the frame's records for
// the collision messages. Over budget, the pool is split into interleaved groups by birth order
// (every k-th particle) and one group is tested a frame: each frame then samples the whole stream,
// old and young, so a steady jet on a target reports hits every frame, not in bursts.

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleCollisionEvent.h"
#include "platform/particles/ParticleSystemSettings.h"

namespace sv {

class GameObject;
class PhysicsWorld;

class ParticleCollisions {
 public:
  /// Tests this frame's group of particles, up to the budget, each along the way it went since
  /// its last test. Returns whether any died of a hit (their age is set to their lifetime).
  bool Test(std::vector<Particle>& particles, const ParticleSpace& space,
            const ParticleSystemSettings::Collision& settings, PhysicsWorld& physics);
  /// Forgets the last frame: its records and its query count.
  void BeginFrame();
  /// Records and the group rotation start over (the system was cleared).
  void Reset();

  int QueryCount() const { return queries; }
  int EventCount() const { return static_cast<int>(records.size()); }
  /// Replaces `out` with the records of hits on `object`'s colliders, or on colliders of the
  /// body on `object`. Returns their number.
  int GetEvents(const GameObject& object, std::vector<ParticleCollisionEvent>& out) const;
  /// Each object whose collider was hit, once, in the order of the first hit.
  void HitObjects(std::vector<GameObject*>& out) const;
  /// HitObjects plus the objects of the bodies those colliders belong to.
  void Receivers(std::vector<GameObject*>& out) const;

 private:
  struct Record {
    ParticleCollisionEvent event;
    Ref<GameObject> object;  // the collider's
    Ref<GameObject> body;    // its rigidbody's, when that is another object
  };
  bool TestOne(Particle& p, const ParticleSpace& space, const ParticleSystemSettings::Collision& s,
               PhysicsWorld& physics);

  std::vector<Record> records;
  uint32_t round = 0;  // frames tested so far: picks the group
  int queries = 0;
};

}  // namespace sv
