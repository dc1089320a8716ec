#pragma once
// On each piece of cargo: it notes what it has landed on, and while that is the player's trailer it is
// pressed onto the bed by a simulated weight, so it stays on through corners and bumps. When what it
// rides on jumps (the wrap-around at the map's edge moves the vehicle and trailer), it jumps along.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class Rigidbody;
class Transform;

class ParentOnEnter : public Behaviour {
 public:
  /// What the item rides on now, may be empty.
  Ref<Transform> ActiveParent;
  /// ActiveParent is on the player-vehicle layer.
  bool IsTrailerParent = false;
  /// Layers "CargoItems" and "Bike", looked up on creation.
  int CargoLayer = -1;
  int BikeLayer = -1;
  Ref<Rigidbody> SelfRigidbody;
  /// Newtons pushed down on the item each physics step while it rides on the trailer.
  float SimulatedWeight = 800.0f;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void FollowParentJump();

  Vector3 lastParentPosition;
  bool hasParentPosition = false;
};

}  // namespace sv
