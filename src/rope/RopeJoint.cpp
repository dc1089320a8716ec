/*
 * Places one point of the rope. Enabling it either pins it to its anchor or starts it at the
 * player and looks for the ground. From then on a free point's ground look-ups store a height in
 * WantedYPosition, and the physics step combines that height with the neighbours' positions.
 */
#include "rope/RopeJoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "rope/RopeHandler.h"

namespace sv {

void RopeJoint::Awake() { SelfRigidbody = GetGameObject().GetComponent<Rigidbody>(); }

// The previous anchor wins when both flags are set.
Transform* RopeJoint::FixedAnchor() const {
  if (IsFixedJointPrev) return ConnectedTransformPrev.Get();
  if (IsFixedJointNext) return ConnectedTransformNext.Get();
  return nullptr;
}

void RopeJoint::OnEnable() {
  if (IsFixedJointPrev || IsFixedJointNext) {
    if (const Transform* anchor = FixedAnchor()) GetTransform().SetPosition(anchor->Position());
    // The anchor alone decides where a fixed point is, so forces and gravity must not move its
    // body.
    if (Rigidbody* body = SelfRigidbody.Get()) body->SetIsKinematic(true);
    return;
  }
  if (RopeHandler* rope = RopeHandler::Instance)
    if (const Transform* player = rope->PlayerTransform.Get()) GetTransform().SetPosition(player->Position());
  CanBeRopeAligned = true;
  AlignToGround();
}

void RopeJoint::AlignToGround() {
  const uint32_t mask =
      RopeHandler::Instance ? RopeHandler::Instance->GroundLayers : Physics::DefaultRaycastLayers;
  RaycastHit hit;
  // Starting high finds the ground even when the point has sunk below it: from y = 2 the ray runs
  // from 52 down to −48. On a miss the last height stays in use.
  const Vector3 from = GetTransform().Position() + Vector3::up() * 50.0f;
  if (Physics::Raycast(from, Vector3::down(), &hit, 100.0f, mask, QueryTriggerInteraction::Ignore))
    WantedYPosition = hit.point.y + 0.1f;
  TimeSinceRaycastPos = static_cast<float>(RopeID) * 0.1f;
}

void RopeJoint::Update() {
  if (!CanBeRopeAligned) return;
  if (TimeSinceRaycastPos + Time::DeltaTime() >= static_cast<float>(RopeID) * 0.1f) AlignToGround();
}

void RopeJoint::FixedUpdate() {
  if (IsFixedJointPrev || IsFixedJointNext) {
    if (const Transform* anchor = FixedAnchor()) GetTransform().SetPosition(anchor->Position());
    return;
  }
  const Transform* prev = ConnectedTransformPrev.Get();
  const Transform* next = ConnectedTransformNext.Get();
  // A midpoint needs both neighbours; with one missing the point is not moved.
  if (!prev || !next) return;
  const Vector3 a = prev->Position();
  const Vector3 b = next->Position();
  // Only x and z come from the neighbours: x of 2 and 6 gives 4, whatever their heights.
  const Vector3 target{(a.x + b.x) * 0.5f, WantedYPosition, (a.z + b.z) * 0.5f};
  if (Rigidbody* body = SelfRigidbody.Get())
    body->MovePosition(target);
  else
    GetTransform().SetPosition(target);
}

}  // namespace sv
