#pragma once
// A colour ramp over 0..1: colour keys at chosen places, blended linearly between them and held
// beyond the first and the last.

#include <vector>

#include "platform/math/Color.h"

namespace sv {

class ColorGradient {
 public:
  struct Key {
    float time = 0.0f;  ///< 0..1
    Color color;
  };

  /// White all the way.
  ColorGradient() = default;
  /// Keys in any order; they are sorted by time.
  explicit ColorGradient(std::vector<Key> keys);

  /// The colour at `t`, clamped to 0..1; white without keys.
  Color Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys; }

 private:
  std::vector<Key> keys;
};

}  // namespace sv
