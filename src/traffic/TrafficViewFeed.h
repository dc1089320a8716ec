#pragma once
// On the player's camera: tells the traffic where the camera looks each frame, so cars are never
// spawned or recycled into view.

#include "platform/core/Component.h"

namespace sv {

class TrafficViewFeed : public Behaviour {
 public:
  /// Width / height of the picture the camera fills.
  float aspect = 16.0f / 9.0f;

 protected:
  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace sv
