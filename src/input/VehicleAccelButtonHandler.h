#pragma once
// A pedal, steering or lean button of the driving HUD.

#include "input/AxisButtonHandler.h"

namespace sv {

class VehicleAccelButtonHandler : public AxisButtonHandler {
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

 protected:
  Binding Bound() const override;
};

}  // namespace sv
