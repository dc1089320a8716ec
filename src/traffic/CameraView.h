#pragma once
// What the player's camera can see, for keeping spawns out of sight: a view pyramid out to a distance.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class CameraView {
 public:
  /// `fieldOfView` vertical, degrees; `aspect` width / height; `margin` degrees widened on every side;
  /// `distance` metres beyond which nothing counts as seen.
  CameraView(Vector3 position, Quaternion rotation, float fieldOfView, float aspect, float margin, float distance);
  /// Whether a point is inside the view (a car's 2 m of size included).
  bool Sees(Vector3 point) const;

 private:
  Vector3 position;
  Vector3 forward;
  Vector3 right;
  Vector3 up;
  float tanHalfHeight;
  float tanHalfWidth;
  float distance;
};

}  // namespace sv
