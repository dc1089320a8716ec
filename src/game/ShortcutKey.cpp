#include "game/ShortcutKey.h"

#include "game/ButtonHandler.h"
#include "input/InputManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"

namespace sv {

bool ShortcutKey::IsHeld() const {
  InputManager* input = InputManager::Instance;
  return input && input->GetControllerInputValue(Control) > 0.0f;
}

void ShortcutKey::OnEnable() { wasHeld = IsHeld(); }

void ShortcutKey::Update() {
  const bool held = IsHeld();
  const bool pressed = held && !wasHeld;
  wasHeld = held;
  if (!pressed) return;
  InputManager* input = InputManager::Instance;
  const ScreenManager* screens = ScreenManager::Instance;
  const MessagePopupManager* popups = MessagePopupManager::Instance;
  if (!input->IsControllerActive() || !screens || !screens->IsIngame()) return;
  if (popups && popups->IsOpen()) return;
  if (ButtonHandler* button = GetGameObject().GetComponent<ButtonHandler>()) button->OnControllerSelect();
}

}  // namespace sv
