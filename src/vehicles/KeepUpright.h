#pragma once
// Holds its object at one world orientation whatever its parent does (applied after every other
// per-frame update).

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class KeepUpright : public Behaviour {
 public:
  /// Euler angles in degrees; read on creation.
  Vector3 KeepRot{0.0f, 180.0f, 90.0f};
  Quaternion WantedRot;

  int ExecutionOrder() const override { return 1000; }

 protected:
  void Awake() override { WantedRot = Quaternion::Euler(KeepRot); }
  void LateUpdate() override { GetTransform().SetRotation(WantedRot); }
};

}  // namespace sv
