#pragma once
// One point of a rope. A point fixed to its previous or next anchor sits on that anchor; a free point
// hangs midway between its neighbours, just above the ground found below it.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Rigidbody;
class Transform;

class RopeJoint : public Behaviour {
 public:
  /// The neighbouring points (or anchors) along the rope.
  Ref<Transform> ConnectedTransformPrev;
  Ref<Transform> ConnectedTransformNext;
  /// Fixed to the previous (or the next) neighbour instead of hanging between them.
  bool IsFixedJointPrev = false;
  bool IsFixedJointNext = false;
  /// The point's body, found on creation.
  Ref<Rigidbody> SelfRigidbody;
  /// Seconds since the ground was last looked for, in the rope's staggered schedule.
  float TimeSinceRaycastPos = 0.0f;
  /// A free point that follows the ground.
  bool CanBeRopeAligned = false;
  /// Position along the rope; staggers the ground look-ups by RopeID × 0.1 s.
  int RopeID = 0;
  /// World height (metres) a free point is held at.
  float WantedYPosition = 0.0f;

  /// Looks for the ground straight below (from 50 m above, 100 m down) and hangs the point 0.1 m
  /// above it when found.
  void AlignToGround();

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  Transform* FixedAnchor() const;
};

}  // namespace sv
