#pragma once
// A walking button of the on-foot HUD.

#include "input/AxisButtonHandler.h"

namespace sv {

class PlayerMovementButtonHandler : public AxisButtonHandler {
 public:
  enum class Type : int {
    MoveForward = 0,
    MoveBackward = 1,
    MoveLeft = 2,
    MoveRight = 3,
  };

  Type ButtonType = Type::MoveForward;

 protected:
  Binding Bound() const override;
};

}  // namespace sv
