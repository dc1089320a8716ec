#pragma once
// One arm of the driver figure: the bones found for it, the steering wheel its hand holds, and the
// measurements taken at rest.

#include <string>

#include "platform/core/Object.h"
#include "player/DriveyArmData.h"

namespace sv {

class Transform;

struct DriveyBodyPart {
  std::string name = "unset";
  Ref<Transform> hand;
  Ref<Transform> elbow;
  Ref<Transform> shoulder;
  /// −1 for the left arm, +1 for the right.
  float lateralOffsetSign = 0.0f;
  /// What the hand holds (the steering wheel); empty: the hand stays where the pose puts it.
  Ref<Transform> followTarget;
  /// Metres, measured at rest.
  float maximumExtension_ShoulderToElbow = 0.0f;
  float maximumExtension_ElbowToHand = 0.0f;
  DriveyArmData upperArm;
  DriveyArmData lowerArm;
  /// Degrees at rest: the hand's elevation seen from the shoulder, and the elbow's bend.
  float originalShoulderAngle = 0.0f;
  float originalElbowAngle = 0.0f;
  /// The point on the wheel the hand grips, a child of followTarget made at rest (set up by the arms).
  Ref<Transform> grip;

  /// Hand, elbow and shoulder were all found.
  bool IsComplete() const { return hand && elbow && shoulder; }
};

}  // namespace sv
