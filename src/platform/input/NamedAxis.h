#pragma once
// The named axes every input device reads: the keyboard's own two ("Horizontal_Extra", "Vertical_Extra"),
// the four the on-screen controls write ("Vertical_TouchInput", "Horizontal_TouchInput", "Lean_TouchInput",
// "Acceleration") and the pad's sticks and triggers ("leftx" ... "righttrigger"). A name is resolved once
// (from content, say) and read by id after, with no name matching per read.

#include <optional>
#include <string_view>

#include "platform/input/PadControls.h"

namespace sv {

enum class NamedAxis : int {
  Horizontal_Extra,
  Vertical_Extra,
  Vertical_TouchInput,
  Horizontal_TouchInput,
  Lean_TouchInput,
  Acceleration,
  LeftX,
  LeftY,
  RightX,
  RightY,
  TriggerLeft,
  TriggerRight,
};
inline constexpr int kNamedAxisCount = 12;

/// Case is ignored; nothing for a name that is not one of these.
std::optional<NamedAxis> NamedAxisFromName(std::string_view name);
std::string_view NamedAxisName(NamedAxis axis);
/// The pad axis behind a named axis, if it is one of the pad's.
std::optional<PadAxis> PadAxisOf(NamedAxis axis);

}  // namespace sv
