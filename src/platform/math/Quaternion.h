#pragma once
// Unit quaternion rotations in the left-handed world (x right, y up, z forward).
// A positive angle about up turns forward towards right; about right, it tips forward down.
// Euler angles are degrees applied z, then x, then y: Euler(x, y, z) = AngleAxis(y, up) *
// AngleAxis(x, right) * AngleAxis(z, forward).

#include "platform/math/Vector3.h"

namespace sv {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Rotation from Euler angles in degrees (z first, then x, then y).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  /// At pitch +-90 (gimbal lock) the whole turn about the vertical is reported as y and z is 0.
  Vector3 EulerAngles() const;

  /// Rotation by `degrees` about `axis` (any length); identity when the axis is zero.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Angle in degrees, [0, 360], and unit axis; the identity gives 0 about (1, 0, 0).
  void ToAngleAxis(float& angle, Vector3& axis) const;

  /// Rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be.
  /// Zero `forward` gives the identity. When `forward` is parallel to `up` (or `up` is zero) the
  /// result is the shortest turn from world forward to `forward`.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// Shortest rotation turning direction `from` onto direction `to` (any lengths); identity when either
  /// is zero; opposite directions give a half turn about an axis perpendicular to `from`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  /// The inverse rotation (the conjugate over the squared norm); identity for a zero quaternion.
  static Quaternion Inverse(Quaternion q);
  /// Unit-length copy; identity when the length is (nearly) zero.
  Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }
  static Quaternion Normalize(Quaternion q) { return q.Normalized(); }

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Angle in degrees, [0, 180], between two rotations; 0 when they are equal by operator==.
  static float Angle(Quaternion a, Quaternion b);

  /// Spherical interpolation along the shortest arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Spherical interpolation along the shortest arc; t outside [0, 1] extrapolates.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation along the shortest arc; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Turns `from` towards `to` by at most `maxDegrees` (lands on `to` exactly when it is closer).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  /// Approximate: Dot(a, b) > 1 - 1e-6. (q and -q are the same rotation but do not compare equal.)
  constexpr bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

/// Hamilton product: rotating by `a * b` applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

/// Rotates `v` by the unit quaternion `q` (q v q*).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

}  // namespace sv
