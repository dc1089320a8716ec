#include "platform/anim/Keyframes.h"

#include <algorithm>

namespace sv {

namespace {

// The pair of keys around `time` and the share of the way from the first to the second. Outside the
// keys both indices name the same end key.
template <class Key>
struct Bracket {
  size_t from = 0, to = 0;
  float t = 0.0f;
};

template <class Key>
Bracket<Key> Find(std::span<const Key> keys, float time) {
  const size_t last = keys.size() - 1;
  if (time <= keys.front().Time) return {0, 0, 0.0f};
  if (time >= keys.back().Time) return {last, last, 0.0f};
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.Time; });
  const size_t to = static_cast<size_t>(it - keys.begin());
  const Key& a = keys[to - 1];
  const Key& b = keys[to];
  return {to - 1, to, (time - a.Time) / (b.Time - a.Time)};
}

}  // namespace

float SampleKeys(std::span<const FloatKey> keys, float time) {
  if (keys.empty()) return 0.0f;
  const auto k = Find(keys, time);
  return Mathf::LerpUnclamped(keys[k.from].Value, keys[k.to].Value, k.t);
}

Vector3 SampleKeys(std::span<const Vector3Key> keys, float time) {
  if (keys.empty()) return Vector3::zero();
  const auto k = Find(keys, time);
  return Vector3::LerpUnclamped(keys[k.from].Value, keys[k.to].Value, k.t);
}

Quaternion SampleKeys(std::span<const RotationKey> keys, float time) {
  if (keys.empty()) return Quaternion::Identity();
  const auto k = Find(keys, time);
  if (k.from == k.to) return keys[k.from].Value;
  return Quaternion::SlerpUnclamped(keys[k.from].Value, keys[k.to].Value, k.t);
}

}  // namespace sv
