/*
 * Translates between control ids and table names through one array, in which an id's number is the
 * index of its name. Both directions depend on that order.
 */
#include "input/ControlId.h"

namespace sv {
namespace {
// Must follow the order of ControlId: "dpad_up" is at index 10, the value of DpadUp. A new control
// needs its enum value, its name at the same place and a higher kControlCount; with too few names
// the last entries would be empty.
constexpr std::string_view kNames[kControlCount] = {"btn_start",
                                                    "btn_select",
                                                    "btn_top",
                                                    "btn_right",
                                                    "btn_bottom",
                                                    "btn_left",
                                                    "left_bumper",
                                                    "right_bumper",
                                                    "left_trigger",
                                                    "right_trigger",
                                                    "dpad_up",
                                                    "dpad_down",
                                                    "dpad_left",
                                                    "dpad_right",
                                                    "left_analog_horizontal",
                                                    "left_analog_vertical",
                                                    "right_analog_horizontal",
                                                    "right_analog_vertical"};
}  // namespace

std::string_view ControlName(ControlId id) {
  // Guards the array against a number cast to ControlId from outside the range, which gives an
  // empty name.
  const int i = static_cast<int>(id);
  return i >= 0 && i < kControlCount ? kNames[i] : std::string_view{};
}

std::optional<ControlId> ControlIdFromName(std::string_view name) {
  for (int i = 0; i < kControlCount; ++i)
    if (kNames[i] == name) return static_cast<ControlId>(i);
  return std::nullopt;
}

}  // namespace sv
