#pragma once
// Hands the walker the controls each physics step: forward and back from W/S (the keyboard's column of
// the button table), the d-pad, the triggers, the left stick's push and the on-screen walking joystick;
// side-steps from A/D, the d-pad and the left stick; not the arrow keys, which look round on foot. Sits
// on the player, so it reads only while walking.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class PlayerHandler;

class OnFootControls : public Behaviour {
 public:
  /// Just before the walker's own step.
  static constexpr int ExecutionOrderValue = -10;

  /// The walker fed (scene).
  Ref<PlayerHandler> Player;

 protected:
  int ExecutionOrder() const override { return ExecutionOrderValue; }
  void FixedUpdate() override;
};

}  // namespace sv
