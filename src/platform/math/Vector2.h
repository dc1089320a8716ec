#pragma once
// 2D vector: screen and UI positions (x right, y up) and ground-plane helpers.

#include <cassert>
#include <cmath>

#include "platform/math/Mathf.h"

namespace sv {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  /// Unit vector in the same direction; zero when the length is 1e-5 or less.
  Vector2 Normalized() const {
    Vector2 v = *this;
    v.Normalize();
    return v;
  }
  void Normalize() {
    const float mag = Magnitude();
    if (mag > 1e-5f) {
      x /= mag;
      y /= mag;
    } else {
      x = y = 0.0f;
    }
  }

  /// 0 is x, 1 is y.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float f) {
    x *= f;
    y *= f;
    return *this;
  }
  constexpr Vector2& operator/=(float f) {
    x /= f;
    y /= f;
    return *this;
  }

  /// Approximate: the squared length of the difference is below 1e-10.
  constexpr bool operator==(Vector2 o) const {
    const float dx = x - o.x, dy = y - o.y;
    return dx * dx + dy * dy < 1e-10f;
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  /// t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// Moves by at most `maxDistanceDelta` towards `target` and lands on it exactly.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  /// Same direction, length capped at `maxLength`.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  /// Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to);
  /// Angle in degrees, positive when `to` is counter-clockwise of `from` (x right, y up).
  static float SignedAngle(Vector2 from, Vector2 to);
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  /// Componentwise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  /// Mirror of `inDirection` about the line with normal `inNormal` (unit length).
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
    const float f = -2.0f * Dot(inNormal, inDirection);
    return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
  }
  /// `inDirection` turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 inDirection) { return {-inDirection.y, inDirection.x}; }
  /// Vector form of Mathf::SmoothDamp (same units and rules, never overshoots).
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float f) { return {a.x * f, a.y * f}; }
constexpr Vector2 operator*(float f, Vector2 a) { return {a.x * f, a.y * f}; }
constexpr Vector2 operator/(Vector2 a, float f) { return {a.x / f, a.y / f}; }

}  // namespace sv
