/*
 * Sorts the colour keys once, then finds a colour by walking to the first key at or after t and
 * blending it with the key before.
 */
#include "medical/ColorGradient.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace sv {

ColorGradient::ColorGradient(std::vector<Key> value) : keys(std::move(value)) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  t = Mathf::Clamp01(t);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
    if (t <= b.time) return Color::Lerp(a.color, b.color, Mathf::InverseLerp(a.time, b.time, t));
  }
  return keys.back().color;
}

}  // namespace sv
