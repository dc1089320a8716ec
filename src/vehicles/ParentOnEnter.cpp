#include "vehicles/ParentOnEnter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

void ParentOnEnter::Awake() {
  CargoLayer = Layers::NameToLayer("CargoItems");
  BikeLayer = Layers::NameToLayer("Bike");
  SelfRigidbody = GetGameObject().GetComponent<Rigidbody>();
}

void ParentOnEnter::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || other->Layer() == CargoLayer) return;
  // The item keeps its own place in the hierarchy: the physics step writes a body's pose before or
  // after its parent's, so a body hung below a moving body would be carried twice per step. It rides
  // on friction and the simulated weight instead, and ActiveParent says what it rides on.
  ActiveParent = &other->GetTransform();
  hasParentPosition = false;
  IsTrailerParent = other->Layer() == BikeLayer;
}

void ParentOnEnter::OnCollisionExit(const Collision& collision) {
  if (!ActiveParent || collision.transform != ActiveParent.Get()) return;
  ActiveParent.Reset();
  hasParentPosition = false;
  IsTrailerParent = false;
}

namespace {
// Metres in one physics step that no driving reaches (250 m/s): only a teleport moves this far.
constexpr float kJumpDistance = 5.0f;
}  // namespace

void ParentOnEnter::FollowParentJump() {
  const Transform* parent = ActiveParent.Get();
  if (!parent) {
    hasParentPosition = false;
    return;
  }
  const Vector3 now = parent->Position();
  if (hasParentPosition) {
    const Vector3 moved = now - lastParentPosition;
    if (moved.Magnitude() > kJumpDistance) GetTransform().SetPosition(GetTransform().Position() + moved);
  }
  lastParentPosition = now;
  hasParentPosition = true;
}

void ParentOnEnter::FixedUpdate() {
  FollowParentJump();
  if (!IsTrailerParent) return;
  if (Rigidbody* body = SelfRigidbody.Get()) body->AddForce(Vector3::down() * SimulatedWeight);
}

}  // namespace sv
