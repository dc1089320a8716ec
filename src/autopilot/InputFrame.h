#pragma once
// One frame of a recorded run: how long it lasted and what the input device took at its input poll
// (or between polls: levels a script sets between frames land at the next poll just the same).

#include <vector>

#include "platform/input/DeviceChange.h"

namespace sv {

struct InputFrame {
  /// Seconds the frame lasted (the frame loop's unscaled frame time).
  float DeltaTime = 0.0f;
  std::vector<DeviceChange> Changes;

  bool operator==(const InputFrame&) const = default;
};

}  // namespace sv
