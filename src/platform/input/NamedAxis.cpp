/*
 * Maps axis ids to names and pad axes by position alone: an id's integer value is its index in
 * kNames, and the pad's axes are the tail of the same numbering. Reordering the enum means
 * reordering the names with it.
 */
#include "platform/input/NamedAxis.h"

#include "platform/input/CaseInsensitive.h"

namespace sv {
namespace {
// An entry left out at the end would still compile and leave the last id with an empty name.
constexpr std::string_view kNames[kNamedAxisCount] = {"Horizontal_Extra",
                                                      "Vertical_Extra",
                                                      "Vertical_TouchInput",
                                                      "Horizontal_TouchInput",
                                                      "Lean_TouchInput",
                                                      "Acceleration",
                                                      "leftx",
                                                      "lefty",
                                                      "rightx",
                                                      "righty",
                                                      "lefttrigger",
                                                      "righttrigger"};
constexpr int kFirstPadAxis = static_cast<int>(NamedAxis::LeftX);
}  // namespace

std::optional<NamedAxis> NamedAxisFromName(std::string_view name) {
  for (int i = 0; i < kNamedAxisCount; ++i)
    if (EqualsIgnoringCase(kNames[i], name)) return static_cast<NamedAxis>(i);
  return std::nullopt;
}

std::string_view NamedAxisName(NamedAxis axis) {
  const int i = static_cast<int>(axis);
  return i >= 0 && i < kNamedAxisCount ? kNames[i] : std::string_view{};
}

std::optional<PadAxis> PadAxisOf(NamedAxis axis) {
  // RightY is 9 and LeftX is 6, giving 3, which is PadAxis::RightY; Acceleration is 5, giving −1,
  // and is turned away.
  const int i = static_cast<int>(axis) - kFirstPadAxis;
  if (i < 0 || i >= kPadAxisCount) return std::nullopt;
  return static_cast<PadAxis>(i);
}

}  // namespace sv
