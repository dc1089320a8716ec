/*
 * Turns press and release into writes on one axis; isHeld tells OnDisable whether a release is
 * still owed.
 */
#include "input/AxisButtonHandler.h"

#include "input/InputManager.h"

namespace sv {

void AxisButtonHandler::OnPress(bool down) {
  isHeld = down;
  InputManager* input = InputManager::Instance;
  if (!input) return;
  const Binding binding = Bound();
  input->SetAxis(binding.Axis, down ? binding.Value : 0.0f);
}

void AxisButtonHandler::OnDisable() {
  if (isHeld) OnPress(false);
}

}  // namespace sv
