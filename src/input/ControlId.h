#pragma once
// The controls the game reads, by id: each a name of the button table ("btn_start", "dpad_left", ...)
// resolved once, when the table is read, so no query matches names.

#include <optional>
#include <string_view>

namespace sv {

enum class ControlId : int {
  BtnStart,
  BtnSelect,
  BtnTop,
  BtnRight,
  BtnBottom,
  BtnLeft,
  LeftBumper,
  RightBumper,
  LeftTrigger,
  RightTrigger,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftAnalogHorizontal,
  LeftAnalogVertical,
  RightAnalogHorizontal,
  RightAnalogVertical,
};
inline constexpr int kControlCount = 18;

/// The table's name of a control ("btn_start").
std::string_view ControlName(ControlId id);
/// The control of a table name (exact spelling), or nothing.
std::optional<ControlId> ControlIdFromName(std::string_view name);

}  // namespace sv
