#pragma once
// Turns its object slowly about the world up axis, 0.3 degrees every frame (a menu-scene turntable).

#include "platform/core/Component.h"

namespace sv {

class GRCamRotate : public Behaviour {
 public:
  static constexpr float DegreesPerFrame = 0.3f;

 protected:
  void Update() override;
};

}  // namespace sv
