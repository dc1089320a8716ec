#pragma once
// Scalar helpers with the exact rules the game logic was tuned against: approximate
// equality, rounding halves to even, angle deltas in (-180, 180], and damped followers.
// Angles are degrees unless a name says radians (the trig wrappers take radians).

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

namespace sv::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive (subnormal) float, 1.401298e-45.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// Float wrappers; trig in radians.
inline float Abs(float f) { return std::fabs(f); }
inline float Sqrt(float f) { return std::sqrt(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
/// Natural logarithm.
inline float Log(float f) { return std::log(f); }
/// Logarithm of `f` in base `p`.
inline float Log(float f, float p) { return std::log(f) / std::log(p); }
inline float Log10(float f) { return std::log10(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }

// Integer overloads take exactly ints, so Clamp(someFloat, 0, 1) still picks the float one.
template <std::same_as<int> I>
constexpr I Abs(I v) {
  return v < 0 ? -v : v;
}
template <std::same_as<int> I>
constexpr I Min(I a, I b) {
  return a < b ? a : b;
}
template <std::same_as<int> I>
constexpr I Max(I a, I b) {
  return a > b ? a : b;
}
template <std::same_as<int> I>
constexpr I Clamp(I value, I min, I max) {
  return value < min ? min : (value > max ? max : value);
}

inline constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// 1 for zero and positive values, -1 otherwise (NaN included).
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

/// True when |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon); so a value is "zero" only when it is
/// (almost exactly) zero.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

/// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline float Round(float f) {
  if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
  return std::round(f);
}

/// Float to int that saturates at the int range instead of overflowing; NaN gives 0.
int SaturateToInt(float f);
inline int RoundToInt(float f) { return SaturateToInt(Round(f)); }
inline int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
inline int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

/// a + (b - a) * t with t clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

/// t wrapped into [0, length] (length > 0); works for negative t.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// t bounced between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

/// Shortest signed turn from `current` to `target` in degrees, in (-180, 180]
/// (10 -> 350 is -20, 350 -> 10 is 20, a half turn is +180 either way).
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
/// Smallest signed angle between two headings in degrees; same as DeltaAngle.
inline float SignedAngleDeg(float from, float to) { return DeltaAngle(from, to); }
/// atan2 in degrees, in [-180, 180].
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) * Rad2Deg; }

/// Lerp between two angles in degrees along the shortest way; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

/// Moves `current` towards `target` by at most `maxDelta` (a negative delta moves away).
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
/// MoveTowards for angles in degrees: takes the short way round and lands exactly on `target`.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

/// Hermite ease between from and to; t clamped to [0, 1].
inline constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

/// Critically damped follower. `velocity` (units per second) is carried between calls by the caller;
/// `smoothTime` (seconds, at least 0.0001) is roughly the time to reach the target; `maxSpeed` caps the
/// speed; `deltaTime` is the step in seconds (0 leaves `current` unchanged). Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// SmoothDamp for angles in degrees (takes the short way round).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace sv::Mathf
