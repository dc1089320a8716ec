#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row]) so it uploads to OpenGL as it stands.
// Matrices act on column vectors: (A * B) * p applies B first.

#include <cassert>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace sv {

struct Matrix4x4 {
  /// Column-major storage: element (row, col) is m[col * 4 + row]. Zero by default.
  float m[16] = {};

  constexpr float& operator()(int row, int col) {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
  }
  constexpr float operator()(int row, int col) const {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
  }

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  /// Translation, then rotation, then scale applied to a point: T * R * S.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 v);

  /// The inverse; the zero matrix when this one is singular (determinant exactly 0).
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const;

  constexpr Vector4 GetColumn(int i) const {
    assert(i >= 0 && i < 4);
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
  }
  constexpr void SetColumn(int i, Vector4 v) {
    assert(i >= 0 && i < 4);
    m[i * 4] = v.x;
    m[i * 4 + 1] = v.y;
    m[i * 4 + 2] = v.z;
    m[i * 4 + 3] = v.w;
  }
  constexpr Vector4 GetRow(int i) const {
    assert(i >= 0 && i < 4);
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
  }
  constexpr void SetRow(int i, Vector4 v) {
    assert(i >= 0 && i < 4);
    m[i] = v.x;
    m[4 + i] = v.y;
    m[8 + i] = v.z;
    m[12 + i] = v.w;
  }
  /// The translation part (column 3).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  /// Transforms a point with the full matrix and divides by the resulting w (skipped when w is 0).
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Transforms a point by the upper 3x4 part (affine matrices; no divide).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  /// Transforms a direction by the upper 3x3 part (no translation).
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  /// OpenGL projection: right-handed view space looking down -z, clip z in [-w, w].
  /// `fovDegrees` is the vertical field of view; `aspect` is width / height; 0 < near < far, in metres.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float near, float far);
  /// OpenGL orthographic projection (glOrtho): view-space box mapped to the [-1, 1] cube, looking down -z.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  /// OpenGL view matrix for a camera at `position` looking along `rotation * forward` in our left-handed
  /// world, with `rotation * up` as its up: world x maps to view x, camera up to view +y, and the look
  /// direction to view -z. Equals Scale(1, 1, -1) * TRS(position, rotation, one).Inverse().
  static Matrix4x4 WorldToCameraView(Vector3 position, Quaternion rotation);
  /// WorldToCameraView for a camera at `eye` looking at `target`, with `up` as close to its up as possible.
  static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

  /// Exact elementwise comparison.
  constexpr bool operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
      if (m[i] != o.m[i]) return false;
    return true;
  }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

}  // namespace sv
