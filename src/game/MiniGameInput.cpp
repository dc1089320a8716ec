/*
 * Merges the keyboard and the pad into one set of mini-game inputs. Read reduces the confirm
 * sources to a single held state and finds presses and releases by comparing it with the state
 * kept from the preceding call, so a second call in the same frame would lose them. PromptsFor
 * uses the same pad test as Read, so the names shown match the device being read.
 */
#include "game/MiniGameInput.h"

#include <algorithm>
#include <cmath>

#include "input/InputManager.h"

namespace sv {

namespace {
using C = ControlId;

// The keyboard can itself be the active controller, so being active is not enough to count as a
// pad.
bool PadPlays(const InputManager& input) {
  return input.IsControllerActive() && input.MainController().Type != ButtonMapType::Keyboard;
}

// The larger push of two sources, each -1..1.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

QTEInputs MiniGameInput::Read(InputManager& input) {
  QTEInputs out;
  const bool pad = PadPlays(input);
  // A quick tap, down and up between two frames, still counts for one frame.
  out.ConfirmHeld = input.GetKey(KeyCode::Space) || input.GetKeyDown(KeyCode::Space) ||
                    (pad && input.GetControllerInputValue(C::BtnBottom) > 0.0f);
  // A tap within one frame gives down on this call and up on the next.
  out.ConfirmDown = out.ConfirmHeld && !confirmWasHeld;
  out.ConfirmUp = !out.ConfirmHeld && confirmWasHeld;
  confirmWasHeld = out.ConfirmHeld;

  const auto key = [&](KeyCode k) { return input.GetKey(k) ? 1.0f : 0.0f; };
  Vector2 move{key(KeyCode::RightArrow) - key(KeyCode::LeftArrow),
               key(KeyCode::UpArrow) - key(KeyCode::DownArrow)};
  if (pad) {
    const float crossX =
        input.GetControllerInputValue(C::DpadRight) - input.GetControllerInputValue(C::DpadLeft);
    const float crossY =
        input.GetControllerInputValue(C::DpadUp) - input.GetControllerInputValue(C::DpadDown);
    // Sources compete rather than add: a key at 1 against a stick at -0.4 gives 1, and on equal
    // strength the key wins.
    move.x = Stronger(move.x, Stronger(crossX, input.GetControllerInputValue(C::LeftAnalogHorizontal)));
    // The stick reads negative pushed up.
    move.y = Stronger(move.y, Stronger(crossY, -input.GetControllerInputValue(C::LeftAnalogVertical)));
  }
  out.Move = {std::clamp(move.x, -1.0f, 1.0f), std::clamp(move.y, -1.0f, 1.0f)};
  return out;
}

MiniGameInput::PromptKeys MiniGameInput::PromptsFor(const InputManager& input) {
  if (PadPlays(input)) return {"A", "Stick"};
  return {"Space", "Arrows"};
}

}  // namespace sv
