#pragma once
// The tyre effects of a vehicle: how long each tyre has been skidding, read from the VehicleController
// on the same object after every physics step, and the skid marks the skidding tyres lay down.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class VehicleController;

class VehicleTireEffects final : public Behaviour {
 public:
  /// A wheel counts as skidding while its SkidAmount is above this (0..1, default 0.15).
  float SkidThreshold() const { return skidThreshold; }
  void SetSkidThreshold(float value) { skidThreshold = value; }

  /// Seconds wheel `index` has been skidding without a break; 0 while it grips or is in the air.
  float SkidTime(int index) const;
  /// Some tyre has a positive skid time now.
  bool IsAnyTireSkidding() const;
  int WheelCount() const { return static_cast<int>(skidTimes.size()); }

  /// One stretch of skid mark: world points where a tyre slid, and how hard (0..1).
  struct SkidMark {
    Vector3 From, To;
    float Intensity = 0.0f;
  };
  /// The newest marks, oldest first, at most MaxSkidMarks of them.
  const std::vector<SkidMark>& SkidMarks() const { return marks; }
  static constexpr int MaxSkidMarks = 512;
  void ClearSkidMarks() { marks.clear(); }

 protected:
  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Ref<VehicleController> controller;
  float skidThreshold = 0.15f;
  std::vector<float> skidTimes;
  std::vector<Vector3> lastPoints;
  std::vector<bool> hadPoint;
  std::vector<SkidMark> marks;
};

}  // namespace sv
