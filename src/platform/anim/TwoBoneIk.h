#pragma once
// Two-bone inverse kinematics for a limb: turns the upper bone (shoulder) and the lower bone (elbow)
// so that the end (the hand) reaches a target, bending in the plane that holds the pole direction.
// Bone lengths never change. A target out of reach is reached for along the straight limb; one
// closer than the limb can fold is held at the nearest reachable distance along the same line.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

struct TwoBoneIkPose {
  /// World positions of the three joints (metres).
  Vector3 Upper;
  Vector3 Lower;
  Vector3 End;
  /// World rotations of the upper and lower bones.
  Quaternion UpperRotation;
  Quaternion LowerRotation;
};

struct TwoBoneIkResult {
  /// New world rotations of the upper and lower bones.
  Quaternion UpperRotation;
  Quaternion LowerRotation;
  /// Where the joints end up (world, metres).
  Vector3 Lower;
  Vector3 End;
  /// The target was within the limb's reach (the end is on it).
  bool Reached = false;
};

/// Solves for `pose` reaching `target` (world). `pole` is a world direction the middle joint should
/// bend towards (for an elbow: out and down, away from the body); only its part across the
/// upper-to-target line counts, and when it has none the limb keeps its current bend plane.
TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkPose& pose, Vector3 target, Vector3 pole);

/// Solves for the joints `upper` → `lower` → `end` (each a child of the one before) and writes the
/// two bones' world rotations. Returns whether the target was reached.
bool ApplyTwoBoneIk(Transform& upper, Transform& lower, const Transform& end, Vector3 target, Vector3 pole);

}  // namespace sv
