#pragma once
// The process-wide input device the game reads. Until something is installed it is an empty scripted
// device: no keys, no touches, no pads, acceleration at the neutral pose.

#include "platform/input/InputDevice.h"

namespace sv {

class Input {
 public:
  /// The installed device, or the built-in empty one. Main thread only.
  static InputDevice& Current();
  /// Installs a device the caller owns and keeps alive while installed; nullptr restores the empty one.
  static void SetCurrent(InputDevice* device);
};

}  // namespace sv
