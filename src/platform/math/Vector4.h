/*
 * Four-float value arithmetic, held in one small struct passed by value, so operations return new
 * vectors and only the compound assignments, Normalize and the mutable index change one in place.
 * Length, distance and normalisation all rest on SqrMagnitude. Functions that need a square root
 * are not constexpr; the plain arithmetic is.
 */
#pragma once
// 4D vector: homogeneous points, matrix columns and rows, shader parameters.

#include <cassert>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace sv {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  /// (v.x, v.y, v.z, w): w = 1 for a point, 0 for a direction.
  constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  /// (x, y, z); w is dropped.
  constexpr Vector3 ToVector3() const { return {x, y, z}; }

  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  /// Unit vector in the same direction; zero when the length is 1e-5 or less.
  Vector4 Normalized() const {
    // The threshold guards the division: (3, 0, 4, 0) has length 5 and gives (0.6, 0, 0.8, 0),
    // while a zero vector comes back as zero instead of NaN. A NaN length fails the comparison and
    // also gives zero.
    const float mag = Magnitude();
    return mag > 1e-5f ? Vector4{x / mag, y / mag, z / mag, w / mag} : zero();
  }
  void Normalize() { *this = Normalized(); }

  /// 0 is x ... 3 is w.
  constexpr float& operator[](int i) {
    // The assert vanishes when NDEBUG is defined; an index outside 0..3 then falls through to w.
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  constexpr Vector4& operator+=(Vector4 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(Vector4 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
  }
  constexpr Vector4& operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
  }

  /// Approximate: the squared length of the difference is below 1e-10.
  constexpr bool operator==(Vector4 o) const {
    // Compares squares to avoid a root: 1e-10 is a distance of 1e-5. A gap of 0.000005 on one axis
    // counts as equal (2.5e-11), one of 0.00002 does not (4e-10). Equality is therefore not
    // transitive, and a vector holding NaN is not equal even to itself.
    const float dx = x - o.x, dy = y - o.y, dz = z - o.z, dw = w - o.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < 1e-10f;
  }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b) {
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.Magnitude();
  }
  /// t clamped to [0, 1].
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Values of t outside 0..1 extrapolate: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding may
  // leave the result slightly off b.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // Multiplies component by component, unlike Dot, which sums the products.
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float f) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr Vector4 operator*(float f, Vector4 a) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr Vector4 operator/(Vector4 a, float f) { return {a.x / f, a.y / f, a.z / f, a.w / f}; }

}  // namespace sv
