#pragma once
// A pedal, steering or lean button of the driving HUD: held writes ±1 to its virtual axis, released
// writes 0 (even when another button on the same axis is still held).

#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class VehicleAccelButtonHandler : public Behaviour, public IPointerHandler {
 public:
  enum class Type : int {
    Accelerator = 0,
    Break = 1,
    LeftTurn = 2,
    RightTurn = 3,
    LeanForward = 4,
    LeanBackward = 5,
  };

  Type ButtonType = Type::Accelerator;

  void OnPress(bool down) override;

 protected:
  /// Hidden while held, the button never hears the lift: its axis is released then.
  void OnDisable() override;

 private:
  bool isHeld = false;
};

}  // namespace sv
