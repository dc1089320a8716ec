#pragma once
// Keeps the driver figure's hands on the steering wheel while it turns. One frame after the figure first
// shows, it finds the arm bones by their names (DriveyDetectSettings), measures the arms in the driving
// pose and pins a grip to the wheel under each hand. Every frame after the wheel has turned it tilts the
// shoulders by the change in the hands' elevation and bends upper arm and forearm (a two-bone solve) so
// each hand holds its grip on the rim.
//
// Put it on the driver figure's root, in its driving pose with the hands on the wheel.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "player/DriveyBodyPart.h"
#include "player/DriveyDetectSettings.h"

namespace sv {

class DriveyTootToot : public Behaviour {
 public:
  enum class partType : int { hand = 0, elbow = 1, shoulder = 2, none = 3 };

  /// Degrees the wheel turns at full lock once the arms hold it.
  static constexpr float WheelLockDegrees = 100.0f;
  /// Ancestors climbed at most to find the search root.
  static constexpr int MaxAncestors = 100;
  /// After the vehicle's steering wheel and the figure's animator have moved for the frame.
  static constexpr int ExecutionOrderValue = 100;

  /// Extra yaw of both upper arms, degrees.
  float adjustArmSpacing = 0.0f;
  /// Also place the elbows, and bend them, from the measured arm (for rigs the two-bone solve cannot
  /// drive: it sets the final shoulder and elbow wherever an arm has an upper arm between them).
  bool adjustElbowPositions = false;
  bool doRotateLowerArms = false;
  /// The two arms after detection ("left arm", "right arm"), or filled in by hand.
  std::vector<DriveyBodyPart> bodyParts;
  DriveyDetectSettings autoDetectSettings;
  /// The arms have been measured.
  bool hasInit = false;

  /// Finds the bones and measures the arms now instead of one frame after the figure shows. Once.
  void Initialise();

 protected:
  int ExecutionOrder() const override { return ExecutionOrderValue; }
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Routine InitialiseNextFrame();
  Transform* SearchRoot();
  void Detect();
  void Visit(Transform& bone);
  void Measure(DriveyBodyPart& arm);
  void Drive(DriveyBodyPart& arm);
  void ReachGrip(DriveyBodyPart& arm);
};

}  // namespace sv
