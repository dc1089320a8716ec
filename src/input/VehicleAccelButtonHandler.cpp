#include "input/VehicleAccelButtonHandler.h"

#include "input/InputManager.h"

namespace sv {

void VehicleAccelButtonHandler::OnPress(bool down) {
  InputManager* input = InputManager::Instance;
  isHeld = down;
  if (!input) return;
  const char* axis = "Vertical_TouchInput";
  float value = 1.0f;
  switch (ButtonType) {
    case Type::Accelerator: break;
    case Type::Break: value = -1.0f; break;
    case Type::RightTurn: axis = "Horizontal_TouchInput"; break;
    case Type::LeftTurn:
      axis = "Horizontal_TouchInput";
      value = -1.0f;
      break;
    case Type::LeanBackward: axis = "Lean_TouchInput"; break;
    case Type::LeanForward:
      axis = "Lean_TouchInput";
      value = -1.0f;
      break;
  }
  input->SetAxis(axis, down ? value : 0.0f);
}

void VehicleAccelButtonHandler::OnDisable() {
  if (isHeld) OnPress(false);
}

}  // namespace sv
