/*
 * Turns each wheel's skid amount into a running skid time and a trail of mark segments, once per
 * physics step. The per-wheel arrays are sized from the controller, and a wheel that grips or
 * leaves the ground starts afresh.
 */
#include "platform/vehicle/VehicleTireEffects.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace sv {

void VehicleTireEffects::Awake() { controller = GetGameObject().GetComponent<VehicleController>(); }

void VehicleTireEffects::OnDisable() {
  // Marks already laid stay; clearing the flags keeps a later skid from being joined to the point
  // where this one stopped.
  std::fill(skidTimes.begin(), skidTimes.end(), 0.0f);
  std::fill(hadPoint.begin(), hadPoint.end(), false);
}

float VehicleTireEffects::SkidTime(int index) const {
  return index >= 0 && index < WheelCount() ? skidTimes[static_cast<size_t>(index)] : 0.0f;
}

bool VehicleTireEffects::IsAnyTireSkidding() const {
  return std::any_of(skidTimes.begin(), skidTimes.end(), [](float t) { return t > 0.0f; });
}

void VehicleTireEffects::FixedUpdate() {
  // Runs before the physics step, so it sees the wheels as the previous step left them.
  const VehicleController* c = controller.Get();
  if (!c) {
    // Without a controller the wheel count drops to 0.
    skidTimes.clear();
    return;
  }
  const auto count = static_cast<size_t>(c->WheelCount());
  skidTimes.resize(count, 0.0f);
  lastPoints.resize(count);
  hadPoint.resize(count, false);
  const float dt = Time::FixedDeltaTime();
  for (size_t i = 0; i < count; ++i) {
    const WheelState& w = c->Wheel(static_cast<int>(i));
    const bool skidding = w.IsGrounded && w.SkidAmount > skidThreshold;
    if (!skidding) {
      skidTimes[i] = 0.0f;
      hadPoint[i] = false;
      continue;
    }
    skidTimes[i] += dt;
    // The first skidding step only stores a point, so three steps in a row lay two marks.
    if (hadPoint[i]) {
      // The oldest mark goes first, which keeps the list in age order.
      if (static_cast<int>(marks.size()) >= MaxSkidMarks) marks.erase(marks.begin());
      marks.push_back({lastPoints[i], w.ContactPoint, std::min(w.SkidAmount, 1.0f)});
    }
    lastPoints[i] = w.ContactPoint;
    hadPoint[i] = true;
  }
}

}  // namespace sv
