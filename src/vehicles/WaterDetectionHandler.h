#pragma once
// A flag that is on while its object is inside a trigger tagged "Water" (the camera's underwater look).

#include "platform/core/Component.h"

namespace sv {

class WaterDetectionHandler : public Behaviour {
 public:
  bool IsInWater() const { return isInWater; }
  void ResetState() { isInWater = false; }

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  /// Switched off, the object is in no water (no trigger exit comes for it).
  void OnDisable() override { ResetState(); }

 private:
  bool isInWater = false;
};

}  // namespace sv
