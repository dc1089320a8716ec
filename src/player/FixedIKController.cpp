/*
 * Solves a joint chain by aiming and sliding each joint from the far end to the root, then keeping
 * only the rotations. Start appends the destination to joints and records one offset, length and
 * rest pose per segment; Reach depends on those arrays matching the chain, so Ready holds it back
 * until Start has completed and while any joint is gone.
 */
#include "player/FixedIKController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace sv {

namespace {

// The look rotation along a segment, about the world's up.
Quaternion Aim(Vector3 from, Vector3 to) {
  const Vector3 along = to - from;
  return along.SqrMagnitude() > 1e-12f ? Quaternion::LookRotation(along) : Quaternion::Identity();
}

}  // namespace

bool FixedIKController::Ready() const {
  if (!started || joints.size() < 2) return false;
  for (const Ref<GameObject>& joint : joints)
    if (!joint) return false;
  return true;
}

void FixedIKController::Start() {
  if (!destination || joints.empty()) {
    Log::Warning("player: the chain on \"" + GetGameObject().Name() +
                 "\" has no joints or nothing to reach for");
    return;
  }
  joints.push_back(destination);
  rotationOffsets.clear();
  lengths.clear();
  originalPositions.clear();
  for (size_t i = 0; i + 1 < joints.size(); ++i) {
    if (!joints[i] || !joints[i + 1]) return;
    const Transform& joint = joints[i]->GetTransform();
    const Vector3 next = joints[i + 1]->GetTransform().Position();
    // Equals inverse(aim) * rotation, so in Reach an unchanged aim multiplied by it gives back the
    // rest rotation.
    rotationOffsets.push_back(
        Quaternion::Inverse(Quaternion::Inverse(joint.Rotation()) * Aim(joint.Position(), next)));
    lengths.push_back(Vector3::Distance(joint.Position(), next));
    originalPositions.push_back(joint.LocalPosition());
    restRotations.push_back(joint.LocalRotation());
  }
  started = true;
}

void FixedIKController::LateUpdate() {
  if (Ready()) Reach();
}

void FixedIKController::Reach() {
  const size_t segments = joints.size() - 1;
  for (size_t i = segments; i-- > 0;) {
    Transform& joint = joints[i]->GetTransform();
    Transform& next = joints[i + 1]->GetTransform();
    const bool nextIsDestination = i + 1 == segments;
    // Detached so that turning and sliding this joint leaves the already solved part of the chain
    // where it is.
    if (!nextIsDestination) next.SetParent(nullptr, true);
    joint.SetRotation(Aim(joint.Position(), next.Position()) * rotationOffsets[i]);
    if (i == 0) {
      Vector3 euler = joint.LocalEulerAngles();
      // Read as a signed angle: a joint aimed a little up stays up.
      const float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
      // An x of 350 reads as -10 and passes; 30 is cut to 20.
      if (pitch > FirstJointMaxPitch) {
        euler.x = FirstJointMaxPitch;
        joint.SetLocalEulerAngles(euler);
      }
    }
    const Vector3 along = next.Position() - joint.Position();
    const float length = along.Magnitude();
    // Slides the joint to its rest distance: 0.5 apart with a length of 0.3 moves it 0.2 toward
    // next.
    if (length > 1e-6f) joint.SetPosition(joint.Position() + along / length * (length - lengths[i]));
    if (!nextIsDestination) next.SetParent(&joint, true);
  }
  // The slides serve only to find the rotations. Restoring local positions reattaches the chain at
  // its root, so it may stop short of the destination.
  for (size_t i = 0; i < segments; ++i) joints[i]->GetTransform().SetLocalPosition(originalPositions[i]);
}

void FixedIKController::OnDisable() {
  if (!Ready()) return;
  // Rotations suffice, since Reach ends by putting the local positions back.
  for (size_t i = 0; i < restRotations.size(); ++i)
    joints[i]->GetTransform().SetLocalRotation(restRotations[i]);
}

}  // namespace sv
