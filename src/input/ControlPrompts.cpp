/*
 * Picks the text that tells the player what to press. ControlPromptName asks the input manager for
 * the device family and the control's mapping, then hands the first fitting entry to the key, pad
 * button or pad axis function. An empty string means there is nothing to show, and callers have to
 * expect it.
 */
#include "input/ControlPrompts.h"

#include <cctype>

#include "input/InputManager.h"

namespace sv {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsSony(ButtonMapType family) { return family == ButtonMapType::Sony; }

}  // namespace

// Lists the keys whose prompt differs from their upper-cased name. Left-hand modifiers go without
// a side and right-hand ones get an R; both enter keys read the same.
std::string KeyPromptName(KeyCode key) {
  switch (key) {
    case KeyCode::Escape: return "ESC";
    case KeyCode::Return: return "ENTER";
    case KeyCode::KeypadEnter: return "ENTER";
    case KeyCode::LeftShift: return "SHIFT";
    case KeyCode::RightShift: return "RSHIFT";
    case KeyCode::LeftControl: return "CTRL";
    case KeyCode::RightControl: return "RCTRL";
    case KeyCode::LeftAlt: return "ALT";
    case KeyCode::RightAlt: return "RALT";
    case KeyCode::Backspace: return "BACKSPACE";
    default: return Upper(KeyName(key));
  }
}

// Only the Sony family gets PlayStation names; every other family, Keyboard included, falls to the
// Xbox-style ones.
std::string PadPromptName(PadButton button, ButtonMapType family) {
  const bool sony = IsSony(family);
  switch (button) {
    case PadButton::A: return sony ? "CROSS" : "A";
    case PadButton::B: return sony ? "CIRCLE" : "B";
    case PadButton::X: return sony ? "SQUARE" : "X";
    case PadButton::Y: return sony ? "TRIANGLE" : "Y";
    case PadButton::Back: return sony ? "SELECT" : "BACK";
    case PadButton::Start: return "START";
    case PadButton::Guide: return sony ? "PS" : "GUIDE";
    case PadButton::LeftStick: return sony ? "L3" : "LS";
    case PadButton::RightStick: return sony ? "R3" : "RS";
    case PadButton::LeftShoulder: return sony ? "L1" : "LB";
    case PadButton::RightShoulder: return sony ? "R1" : "RB";
    case PadButton::DpadUp: return "D-PAD UP";
    case PadButton::DpadDown: return "D-PAD DOWN";
    case PadButton::DpadLeft: return "D-PAD LEFT";
    case PadButton::DpadRight: return "D-PAD RIGHT";
    default: return Upper(PadButtonName(button));
  }
}

// Both directions of a stick share one name, as the player is told which stick to move and not
// which way.
std::string PadAxisPromptName(std::string_view axisName, ButtonMapType family) {
  const bool sony = IsSony(family);
  if (axisName == "lefttrigger") return sony ? "L2" : "LT";
  if (axisName == "righttrigger") return sony ? "R2" : "RT";
  if (axisName == "leftx" || axisName == "lefty") return sony ? "L STICK" : "LEFT STICK";
  if (axisName == "rightx" || axisName == "righty") return sony ? "R STICK" : "RIGHT STICK";
  return "";
}

std::string ControlPromptName(const InputManager& input, std::string_view controlName) {
  // The keyboard counts as a controller here, which is why its family is tested next.
  if (!input.IsControllerActive()) return "";
  const ButtonMapType family = input.MainController().Type;
  const bool keyboard = family == ButtonMapType::Keyboard;
  if (input.GetButtonInputType(controlName) == InputType::Axis) {
    if (keyboard) return "";
    // An axis without a prompt name gives "" and is passed over, so the first one that has a name
    // wins.
    for (const std::string& axis : input.GetButtonAxisNames(controlName))
      if (std::string name = PadAxisPromptName(axis, family); !name.empty()) return name;
    return "";
  }
  // The table lists a pad's button and the keyboard's key side by side; the device in use picks.
  for (const MappedKey& key : input.GetButtonKeyNames(controlName)) {
    // With "pad:back" and "escape" listed, an Xbox-style pad shows "BACK", a Sony pad "SELECT" and
    // the keyboard "ESC". Among several entries for the same device, the first listed is shown.
    if (keyboard && !key.IsPadButton) return KeyPromptName(key.Key);
    if (!keyboard && key.IsPadButton) return PadPromptName(key.Button, family);
  }
  return "";
}

}  // namespace sv
