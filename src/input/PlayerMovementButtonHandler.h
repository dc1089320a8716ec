#pragma once
// A walking button of the on-foot HUD: held writes ±1 to its virtual axis, released writes 0.

#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class PlayerMovementButtonHandler : public Behaviour, public IPointerHandler {
 public:
  enum class Type : int {
    MoveForward = 0,
    MoveBackward = 1,
    MoveLeft = 2,
    MoveRight = 3,
  };

  Type ButtonType = Type::MoveForward;

  void OnPress(bool down) override;

 protected:
  /// Hidden while held, the button never hears the lift: its axis is released then.
  void OnDisable() override;

 private:
  bool isHeld = false;
};

}  // namespace sv
