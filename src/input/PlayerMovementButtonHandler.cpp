#include "input/PlayerMovementButtonHandler.h"

#include "input/InputManager.h"

namespace sv {

void PlayerMovementButtonHandler::OnPress(bool down) {
  InputManager* input = InputManager::Instance;
  isHeld = down;
  if (!input) return;
  const bool vertical = ButtonType == Type::MoveForward || ButtonType == Type::MoveBackward;
  const bool positive = ButtonType == Type::MoveForward || ButtonType == Type::MoveRight;
  input->SetAxis(vertical ? "Vertical_TouchInput" : "Horizontal_TouchInput",
                 down ? (positive ? 1.0f : -1.0f) : 0.0f);
}

void PlayerMovementButtonHandler::OnDisable() {
  if (isHeld) OnPress(false);
}

}  // namespace sv
