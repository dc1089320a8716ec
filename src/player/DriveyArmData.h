#pragma once
// One segment of a driver's arm as measured at rest, relative to the driver figure's rotation.

#include "platform/math/Quaternion.h"

namespace sv {

struct DriveyArmData {
  /// The segment's rest direction: the look rotation along it, relative to the figure.
  Quaternion originalArmQuat = Quaternion::Identity();
  /// The segment's bone rotation at rest, relative to the figure.
  Quaternion originalStartRotation = Quaternion::Identity();
};

}  // namespace sv
