/*
 * Poses a figure's arms each frame from measurements taken once. Initialise can fill bodyParts by
 * walking the hierarchy, then Measure stores each complete arm's segment lengths and rest angles
 * and, given a follow target, parents a grip to it. LateUpdate does nothing until hasInit is set;
 * after that Drive turns the shoulder by the change since rest and ends in ReachGrip, whose
 * two-bone solve overrides that pose where it applies. Measuring has to come before the first
 * Drive, while the arms are still at rest.
 */
#include "player/DriveyTootToot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/anim/TwoBoneIk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/vehicle/SteeringWheelVisual.h"
#include "platform/vehicle/VehicleController.h"

namespace sv {

namespace {

std::string Lower(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Degrees above the horizontal at which `to` is seen from `from`.
float Elevation(Vector3 from, Vector3 to) {
  const float across = std::hypot(to.x - from.x, to.z - from.z);
  return Mathf::Atan2Deg(to.y - from.y, across);
}

// Radians between the two segments of a limb of lengths a and b whose ends are d apart (π: straight).
float JointAngle(float a, float b, float d) {
  if (a <= 0.0f || b <= 0.0f) return Mathf::PI;
  // Law of cosines. With a = b = 0.3 and d = 0.3 the angle is π/3; with d = 0.7, out of reach, the
  // ratio is about -1.72 and the clamp makes it -1, so the result is π rather than NaN.
  return std::acos(Mathf::Clamp((a * a + b * b - d * d) / (2.0f * a * b), -1.0f, 1.0f));
}

// Where the hand should be: on its grip when the wheel holds one.
Vector3 HandGoal(const DriveyBodyPart& arm) {
  const Transform* grip = arm.grip.Get();
  return grip ? grip->Position() : arm.hand->Position();
}

}  // namespace

void DriveyTootToot::OnEnable() {
  // Measured once, a frame after the figure first shows in its driving pose.
  if (!hasInit) StartRoutine("Initialise", InitialiseNextFrame());
}

Routine DriveyTootToot::InitialiseNextFrame() {
  co_await WaitForNextFrame();
  Initialise();
}

void DriveyTootToot::Initialise() {
  // A direct call may come before the delayed one; measuring again would take an already driven
  // pose as rest and add a second grip.
  if (hasInit) return;
  if (autoDetectSettings.autoDetectParts) Detect();
  for (DriveyBodyPart& arm : bodyParts)
    if (arm.IsComplete()) Measure(arm);
  hasInit = true;
}

Transform* DriveyTootToot::SearchRoot() {
  if (Transform* root = autoDetectSettings.overrideRoot.Get()) return root;
  Transform* root = &GetTransform();
  // When the climb stops at the limit, the error is logged but the ancestor reached is still
  // returned and searched.
  for (int level = 0; level < MaxAncestors && root->Parent(); ++level) root = root->Parent();
  if (root->Parent()) Log::Error("Preventing stack overflow, please fill in values yourself");
  return root;
}

void DriveyTootToot::Detect() {
  // Replaces whatever bodyParts held, so arms filled in by hand survive only with autoDetectParts
  // off. Visit relies on index 0 being left and 1 right.
  bodyParts.assign(2, DriveyBodyPart{});
  bodyParts[0].name = "left arm";
  bodyParts[0].lateralOffsetSign = -1.0f;
  bodyParts[1].name = "right arm";
  bodyParts[1].lateralOffsetSign = 1.0f;
  // Children before their parent, so a forearm is met before the upper arm that also says "arm".
  std::vector<std::pair<Transform*, int>> stack{{SearchRoot(), 0}};
  while (!stack.empty()) {
    auto& [bone, next] = stack.back();
    if (next < bone->ChildCount()) {
      // next refers into the stack's top entry, so it is advanced before push_back, which may
      // reallocate and leave it dangling.
      Transform* child = bone->GetChild(next++);
      stack.push_back({child, 0});
      continue;
    }
    Transform* visited = bone;
    stack.pop_back();
    Visit(*visited);
  }
}

void DriveyTootToot::Visit(Transform& bone) {
  const DriveyDetectSettings& s = autoDetectSettings;
  const std::string name = Lower(bone.GetGameObject().Name());
  if (!DriveyDetectSettings::Matches(name, s.fingerWordMatch)) {
    // A name without a left word counts as right. The first match fills a slot and later ones
    // leave it alone, whereas for followTarget below the last match wins.
    DriveyBodyPart& arm = bodyParts[DriveyDetectSettings::Matches(name, s.leftWordMatch) ? 0 : 1];
    partType part = partType::none;
    if (DriveyDetectSettings::Matches(name, s.handWordMatch) && !arm.hand)
      part = partType::hand;
    else if (DriveyDetectSettings::Matches(name, s.elbowWordMatch))
      part = arm.elbow ? partType::none : partType::elbow;  // an "upperarm" is never a shoulder
    else if (DriveyDetectSettings::Matches(name, s.shoulderWordMatch) && !arm.shoulder)
      part = partType::shoulder;
    switch (part) {
      case partType::hand: arm.hand = &bone; break;
      case partType::elbow: arm.elbow = &bone; break;
      case partType::shoulder: arm.shoulder = &bone; break;
      case partType::none: break;
    }
  }
  if (DriveyDetectSettings::Matches(name, s.followTargetWordMatch))
    for (DriveyBodyPart& arm : bodyParts) arm.followTarget = &bone;
  if (auto* wheel = bone.GetGameObject().GetComponent<SteeringWheelVisual>())
    wheel->SetMaxWheelRotation(WheelLockDegrees);
}

void DriveyTootToot::Measure(DriveyBodyPart& arm) {
  const Quaternion inverseFigure = Quaternion::Inverse(GetTransform().Rotation());
  const Vector3 up = GetTransform().Up();
  const Vector3 shoulder = arm.shoulder->Position(), elbow = arm.elbow->Position(),
                hand = arm.hand->Position();
  const float a = Vector3::Distance(shoulder, elbow), b = Vector3::Distance(elbow, hand);
  arm.maximumExtension_ShoulderToElbow = a;
  arm.maximumExtension_ElbowToHand = b;
  // Kept relative to the figure, so multiplying by its current rotation gives the rest pose again
  // however the vehicle has turned since.
  arm.upperArm.originalArmQuat = inverseFigure * Quaternion::LookRotation(elbow - shoulder, up);
  arm.upperArm.originalStartRotation = inverseFigure * arm.shoulder->Rotation();
  arm.lowerArm.originalArmQuat = inverseFigure * Quaternion::LookRotation(hand - elbow, up);
  arm.lowerArm.originalStartRotation = inverseFigure * arm.elbow->Rotation();
  arm.originalShoulderAngle = Elevation(shoulder, hand);
  // Negated so that Drive gets the change by adding: a rest angle of 120° is kept as -120, and a
  // present 100° gives -20.
  arm.originalElbowAngle = -JointAngle(a, b, Vector3::Distance(shoulder, hand)) * Mathf::Rad2Deg;
  if (Transform* wheel = arm.followTarget.Get()) {
    // The hand stays on its arm; a grip rides the wheel where the hand holds it and the arm reaches it.
    GameObject* grip = GetScene().CreateGameObject(arm.lateralOffsetSign < 0 ? "Grip0" : "Grip1", wheel);
    grip->GetTransform().SetPositionAndRotation(hand, arm.hand->Rotation());
    arm.grip = &grip->GetTransform();
  }
}

void DriveyTootToot::LateUpdate() {
  if (!hasInit) return;
  for (DriveyBodyPart& arm : bodyParts)
    if (arm.IsComplete()) Drive(arm);
}

void DriveyTootToot::Drive(DriveyBodyPart& arm) {
  const Quaternion figure = GetTransform().Rotation();
  const Vector3 shoulder = arm.shoulder->Position(), goal = HandGoal(arm);
  const float a = arm.maximumExtension_ShoulderToElbow, b = arm.maximumExtension_ElbowToHand;
  const float elevation = Elevation(shoulder, goal);
  const float bend = JointAngle(a, b, Vector3::Distance(shoulder, goal));

  const Quaternion q1 = Quaternion::AngleAxis(arm.originalShoulderAngle - elevation, Vector3::right());
  const Quaternion q2 = Quaternion::AngleAxis(adjustArmSpacing, Vector3::up());
  // The right arm gets the inverse, turning the opposite way about its bone's own axes. With a
  // rest elevation of -20° and the goal at -10°, q1 is -10° for the left arm and, without spacing,
  // the right arm turns +10°.
  const Quaternion lift = arm.lateralOffsetSign < 0 ? q1 * q2 : Quaternion::Inverse(q1 * q2);
  arm.shoulder->SetRotation(figure * arm.upperArm.originalStartRotation * lift);

  if (adjustElbowPositions)
    arm.elbow->SetPosition(shoulder +
                           ((figure * arm.upperArm.originalArmQuat) * q1) * Vector3::forward() * a);
  if (doRotateLowerArms) {
    const float r = arm.originalElbowAngle + bend * Mathf::Rad2Deg;
    // Within one degree of the rest angle the forearm keeps the rotation it already has.
    if (r > 1.0f || r < -1.0f)
      arm.elbow->SetRotation(figure * arm.lowerArm.originalStartRotation *
                             Quaternion::AngleAxis(r, Vector3::right()));
  }
  ReachGrip(arm);
}

void DriveyTootToot::ReachGrip(DriveyBodyPart& arm) {
  const Transform* grip = arm.grip.Get();
  Transform* upper = arm.elbow->Parent();
  // The solve needs a direct chain of upper arm, elbow and hand; otherwise the pose from Drive
  // stands.
  if (!grip || !upper || arm.hand->Parent() != arm.elbow.Get()) return;
  // Elbows drop and splay outwards, away from the body.
  const Vector3 pole = GetTransform().TransformDirection({arm.lateralOffsetSign * 0.6f, -1.0f, -0.2f});
  ApplyTwoBoneIk(*upper, *arm.elbow, *arm.hand, grip->Position(), pole);
  // Set after the solve, because turning the upper arm and forearm carries the hand along.
  arm.hand->SetRotation(grip->Rotation());
}

}  // namespace sv
