#pragma once
// The collision half of a particle system: tests its particles against physics colliders within a
// per-frame budget of queries, turning round the pool over as many frames as it takes, bounces or
// kills those that hit, and keeps the frame's records for the collision messages.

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
  /// Tests the next particles in turn, up to the budget, each along the way it went since its
  /// last test. Returns whether any died of a hit (their age is set to their lifetime).
  bool Test(std::vector<Particle>& particles, const ParticleSpace& space,
            const ParticleSystemSettings::Collision& settings, PhysicsWorld& physics);
  /// The pool was compacted in order, losing `removedBeforeTurn` particles ahead of Turn().
  void Compacted(int removedBeforeTurn) { turn -= removedBeforeTurn; }
  int Turn() const { return turn; }
  /// Forgets the last frame: its records and its query count.
  void BeginFrame();
  /// Records and turn start over (the system was cleared).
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
  int turn = 0;  // index of the next particle to test when the budget cannot cover them all
  int queries = 0;
};

}  // namespace sv
