/*
 * Fills a tutorial label with the button for the main controller's family. OnEnable keeps the
 * label's first text as a template, asks ButtonName for the name and rebuilds the shown text from
 * that template, so enabling again never searches text that was already filled in.
 */
#include "input/ControllerButtonPromptTutorial.h"

#include "input/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace sv {

std::string_view ControllerButtonPromptTutorial::ButtonName(PromptType type, ButtonMapType family) {
  // TurnOnHose has its own button; the other prompts share one.
  const bool hose = type == PromptType::TurnOnHose;
  switch (family) {
    case ButtonMapType::Xbox:
    case ButtonMapType::Amazon: return hose ? "[[c]B[/c]]" : "[[c]Y[/c]]";
    case ButtonMapType::Sony: return hose ? "[[c]CIRCLE[/c]]" : "[[c]TRIANGLE[/c]]";
    case ButtonMapType::Keyboard: return hose ? "[[c]Q[/c]]" : "[[c]C[/c]]";
    case ButtonMapType::Default: break;
  }
  return hose ? "[[c]BTN_RIGHT or Q[/c]]" : "[[c]BTN_TOP or C[/c]]";
}

void ControllerButtonPromptTutorial::OnEnable() {
  UILabel* label = GetGameObject().GetComponent<UILabel>();
  if (!label) return;
  if (!hasAuthoredText) {
    authoredText = label->Text();
    hasAuthoredText = true;
  }
  const ButtonMapType family =
      InputManager::Instance ? InputManager::Instance->MainController().Type : ButtonMapType::Default;
  std::string text = authoredText;
  const std::string_view name = ButtonName(Type, family);
  constexpr std::string_view placeholder = "[KEY]";
  // Resuming after the inserted name fills several placeholders in one pass without rereading the
  // inserted text.
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + name.size()))
    text.replace(at, placeholder.size(), name);
  label->SetText(text);
}

}  // namespace sv
