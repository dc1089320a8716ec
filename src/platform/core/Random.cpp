/*
 * Draws all numbers from one shared four-word state, which InitState fills from a seed and
 * NextUInt advances. The range, float and vector helpers all consume that sequence, so one extra
 * call shifts every later result.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {
namespace {
// xoshiro128**: small, fast and the same everywhere (std distributions differ between libraries).
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x in place, so successive calls on one seed give different words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t a = SplitMix(seed), b = SplitMix(seed);
  s[0] = static_cast<uint32_t>(a);
  s[1] = static_cast<uint32_t>(a >> 32);
  s[2] = static_cast<uint32_t>(b);
  s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextUInt() {
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the span of two ints can exceed what an int holds.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely for spans that do not divide 2^32.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // For Range(0, 10) the limit is 4294967290: the six draws from there up are redrawn, and a draw
  // of 23 gives 3.
  do r = NextUInt();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

// Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

// Redraws points of the cube that fall outside the sphere, so the number of draws consumed varies.
Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 v = InsideUnitSphere();
    float m = v.Magnitude();
    // Very short vectors are redrawn, as dividing by a length near zero is unreliable.
    if (m > 1e-4f) return v / m;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

}  // namespace sv
