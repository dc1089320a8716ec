#pragma once
// One virtual axis written by the on-screen controls.

#include <string>

namespace sv {

struct InputData {
  std::string InputName;
  /// Added to the platform axis of the same name when read (−1..1 after the sum is clamped).
  float Value = 0.0f;
};

}  // namespace sv
