/*
 * Converts pad buttons and axes to and from their mapping names, using each enum value as the
 * index into its name array. The arrays must therefore keep the enums' order: "dpup" stands at
 * index 11 because DpadUp is 11.
 */
#include "platform/input/PadControls.h"

#include "platform/input/CaseInsensitive.h"

namespace sv {
namespace {

constexpr std::string_view kButtonNames[kPadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

constexpr std::string_view kAxisNames[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                        "righty", "lefttrigger", "righttrigger"};

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    // The index of the matching name is itself the enum value, so the cast needs no second table.
    if (EqualsIgnoringCase(kButtonNames[i], name)) return static_cast<PadButton>(i);
  }
  return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  for (int i = 0; i < kPadAxisCount; ++i) {
    if (EqualsIgnoringCase(kAxisNames[i], name)) return static_cast<PadAxis>(i);
  }
  return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
  const int i = static_cast<int>(button);
  // An enum over int can hold a number outside its list, so the range is checked before indexing;
  // such a value gives an empty view.
  return i >= 0 && i < kPadButtonCount ? kButtonNames[i] : std::string_view{};
}

std::string_view PadAxisName(PadAxis axis) {
  const int i = static_cast<int>(axis);
  return i >= 0 && i < kPadAxisCount ? kAxisNames[i] : std::string_view{};
}

}  // namespace sv
