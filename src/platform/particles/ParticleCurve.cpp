/*
 * Keeps keys sorted by time as they are added, so evaluation can find the pair around a time by
 * binary search and blend between them.
 */
#include "platform/particles/ParticleCurve.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace sv {

ParticleCurve::ParticleCurve(std::initializer_list<Key> list) {
  for (const Key& k : list) AddKey(k.time, k.value);
}

void ParticleCurve::AddKey(float time, float value) {
  const Key key{time > 0.0f ? Mathf::Min(time, 1.0f) : 0.0f, value};
  // Goes in after keys of equal time, so these keep the order they were added in.
  const auto at =
      std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const Key& k) { return t < k.time; });
  keys.insert(at, key);
}

float ParticleCurve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  t = t > 0.0f ? Mathf::Min(t, 1.0f) : 0.0f;  // NaN reads as 0
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  // Both neighbours exist, because the returns above leave t strictly between the first and last
  // times. Keys (0, 2) and (1, 4) at t 0.25 give 2.5.
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  return span > 0.0f ? Mathf::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
}

}  // namespace sv
