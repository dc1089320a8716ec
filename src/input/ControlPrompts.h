#pragma once
// What to call a control on screen, in the terms of the device the player is using: the keyboard key
// ("C", "SPACE", "ESC") while the keyboard plays, the pad's own button name ("Y", "LB" on an Xbox-style
// pad; "TRIANGLE", "L1" on a PlayStation pad) while a pad plays, and nothing while the player uses touch
// or the mouse. The names come from the button table, so they follow the mapping.

#include <string>
#include <string_view>

#include "input/ControllerData.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PadControls.h"

namespace sv {

class InputManager;

/// The control `controlName` (a name of the button table) as the player would press it now; "" when
/// no keyboard or pad is in use, or the control has no key or button on that device.
std::string ControlPromptName(const InputManager& input, std::string_view controlName);

/// A key's name on screen: upper case ("W", "SPACE", "ESC", "ENTER", "SHIFT", "UP").
std::string KeyPromptName(KeyCode key);
/// A pad button's name on a pad of `family` ("Y", "LB", "LS" / "TRIANGLE", "L1", "L3").
std::string PadPromptName(PadButton button, ButtonMapType family);
/// A pad axis bound to a control ("lefttrigger" → "LT" / "L2"); "" for a name that is no pad axis.
std::string PadAxisPromptName(std::string_view axisName, ButtonMapType family);

}  // namespace sv
