/*
 * Links a mission offer's button to the controller. Awake finds the ButtonHandler above the
 * prompt, OnEnable writes the label and claims the back key for a decline, and Update polls the
 * input and calls Fire, which runs the button's action. The claim is a flag on the game manager,
 * released by Fire or OnDisable.
 */
#include "game/ControllerPrompt.h"

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "screens/IngameMessageManager.h"

namespace sv {

std::string_view ControllerPrompt::PromptText(ButtonAction action, ButtonMapType family) {
  if (action == ButtonAction::AcceptMission)
    return family == ButtonMapType::Keyboard ? "Accept [[c]LSHIFT[/c]]" : "Accept [[c]LB[/c]]";
  switch (family) {
    case ButtonMapType::Keyboard: return "Decline [[c]ESC[/c]]";
    case ButtonMapType::Default: return "Decline [[c]BACK[/c]]";
    default: return "Decline [[c]RB[/c]]";
  }
}

namespace {
// Without an input manager the prompt falls back to the Default family.
ButtonMapType Family() {
  return InputManager::Instance ? InputManager::Instance->MainController().Type : ButtonMapType::Default;
}
}  // namespace

void ControllerPrompt::Awake() {
  // The search starts at the parent, not at this object, and the nearest ButtonHandler wins.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (ButtonHandler* button = t->GetGameObject().GetComponent<ButtonHandler>()) {
      parentButton = button;
      break;
    }
  }
}

void ControllerPrompt::OnEnable() {
  const ButtonMapType family = Family();
  if (UILabel* label = GetGameObject().GetComponent<UILabel>()) label->SetText(PromptText(Action, family));
  const bool needsDpad = Action == ButtonAction::AcceptMission &&
                         (family == ButtonMapType::Amazon || family == ButtonMapType::Default);
  // The flag belongs to this component and is not reset, so re-enabling the prompt does not repeat
  // the toast.
  if (needsDpad && !HasPromptedDpadRequirement) {
    HasPromptedDpadRequirement = true;
    if (IngameMessageManager::Instance) IngameMessageManager::Instance->ShowMessage(DpadToast);
  }
  // While this is set, GameManager::Update does not ask for the back key; asking would use the
  // press up.
  if (Action == ButtonAction::DeclineMission && GameManager::Instance)
    GameManager::Instance->IsBackButtonBusy = true;
}

// An offer that goes away without being answered must give the back key back.
void ControllerPrompt::OnDisable() {
  if (Action == ButtonAction::DeclineMission && GameManager::Instance)
    GameManager::Instance->IsBackButtonBusy = false;
}

void ControllerPrompt::Update() {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  if (Action == ButtonAction::AcceptMission) {
    if (input->GetLeftBumperButton()) Fire();
    return;
  }
  const ButtonMapType family = Family();
  const bool bumper =
      (family == ButtonMapType::Xbox || family == ButtonMapType::Sony) && input->GetRightBumperButton();
  if (bumper || input->GetBackscreenKey()) Fire();
}

void ControllerPrompt::Fire() {
  // Runs the action whatever touch the button is set to react to.
  if (ButtonHandler* button = parentButton.Get()) button->OnControllerSelect();
  if (GameManager::Instance) GameManager::Instance->IsBackButtonBusy = false;
}

}  // namespace sv
