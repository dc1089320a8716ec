/*
 * Turns the start of a press on one control into a click on the button of the same object. Update
 * compares the held state with the previous frame's, then checks that the HUD may take the press.
 */
#include "game/ShortcutKey.h"

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"

namespace sv {

bool ShortcutKey::IsHeld() const {
  InputManager* input = InputManager::Instance;
  return input && input->GetControllerInputValue(Control) > 0.0f;
}

// Starting from the real state keeps a control already held from counting as a new press.
void ShortcutKey::OnEnable() { wasHeld = IsHeld(); }

void ShortcutKey::Update() {
  const bool held = IsHeld();
  const bool pressed = held && !wasHeld;
  // Stored before the checks below, so a press refused under a dialog does not fire when the
  // dialog closes.
  wasHeld = held;
  if (!pressed) return;
  InputManager* input = InputManager::Instance;
  const ScreenManager* screens = ScreenManager::Instance;
  const MessagePopupManager* popups = MessagePopupManager::Instance;
  if (!input->IsControllerActive() || !screens || !screens->IsIngame()) return;
  if (popups && popups->IsOpen()) return;
  // On foot Tab opens the tools (the on-foot keys); the vehicles are chosen at the wheel.
  if (Control == "vehicle_select" && GameManager::Instance && !GameManager::Instance->IsInVehicleMode())
    return;
  if (ButtonHandler* button = GetGameObject().GetComponent<ButtonHandler>()) button->OnControllerSelect();
}

}  // namespace sv
