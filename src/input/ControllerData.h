#pragma once
// A game device as the input manager sees it: its family, its name and whether it is an older PS3 pad.

#include <string>

namespace sv {

/// Controller family, decided from the device's reported name.
enum class ButtonMapType : int {
  Xbox = 0,      ///< Xbox-style pads and pads with the same layout
  Sony = 1,      ///< PlayStation-style pads
  Amazon = 2,    ///< Amazon remotes and pads
  Keyboard = 3,  ///< a keyboard reported as an input device
  Default = 4,   ///< anything else
};

struct ControllerData {
  ButtonMapType Type = ButtonMapType::Default;
  /// The device's reported name in lower case (may be empty).
  std::string RefName;
  /// A PlayStation 3 pad, which reads its own mapping column.
  bool IsDS3 = false;

  bool operator==(const ControllerData&) const = default;
};

}  // namespace sv
