#pragma once
// The buttons and axes of a standard game pad, named as the common game-controller mapping names them
// ("a", "b", "x", "y", "back", "start", "leftshoulder", "dpup", ...; axes "leftx", "lefty", "rightx",
// "righty", "lefttrigger", "righttrigger"). The order matches that mapping's own numbering.

#include <optional>
#include <string_view>

namespace sv {

enum class PadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc1,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
};
inline constexpr int kPadButtonCount = 21;

/// Sticks read −1..1 with x to the right and y down (pushed forward is negative); triggers read 0..1.
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kPadAxisCount = 6;

/// Lookups by mapping name; case is ignored. Nothing for an unknown name.
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

}  // namespace sv
