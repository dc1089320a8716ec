#pragma once
// A value over a normalised time 0..1 (a particle's age over its lifetime, or a system's time over
// one cycle), linear between keys. A curve without keys reads 1, so it multiplies as "no change".

#include <initializer_list>
#include <vector>

namespace sv {

class ParticleCurve {
 public:
  struct Key {
    float time = 0.0f;  ///< 0..1.
    float value = 1.0f;
  };

  ParticleCurve() = default;
  /// Keys in any order; times outside 0..1 (or NaN) are clamped.
  ParticleCurve(std::initializer_list<Key> keys);
  /// From `start` at time 0 to `end` at time 1.
  static ParticleCurve Linear(float start, float end) { return {{0.0f, start}, {1.0f, end}}; }

  void AddKey(float time, float value);
  bool Empty() const { return keys.empty(); }
  const std::vector<Key>& Keys() const { return keys; }
  /// The value at `t` (clamped to 0..1): the first key's value before it, the last one's after it.
  float Evaluate(float t) const;

 private:
  std::vector<Key> keys;  // sorted by time
};

}  // namespace sv
