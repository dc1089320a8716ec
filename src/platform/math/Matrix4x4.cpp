/*
 * Builds, multiplies and inverts 4x4 matrices stored column by column, so the element at (row,
 * col) is m[col * 4 + row] and a translation sits in m[12] to m[14]. Points are column vectors,
 * which means a * b applies b first. Translate, Rotate and Scale are special cases of TRS,
 * Determinant and Inverse share Adjugate, and LookAtView ends in WorldToCameraView. The builders
 * write only the cells they need and leave the others as the default constructor set them.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace sv {

// Each scale factor multiplies a whole column, so a point is scaled first, then rotated, then
// moved. The quaternion is used as given, and the formula is a pure rotation only when it has unit
// length. A quarter turn about z has z = w = 0.7071, so zz and wz are 0.5, m[0] is 0 and m[1] is
// 1: the x axis turns onto y.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  const float x = rot.x, y = rot.y, z = rot.z, w = rot.w;
  const float xx = x * x, yy = y * y, zz = z * z;
  const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  Matrix4x4 r;
  r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
  r.m[1] = 2.0f * (xy + wz) * scale.x;
  r.m[2] = 2.0f * (xz - wy) * scale.x;
  r.m[4] = 2.0f * (xy - wz) * scale.y;
  r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
  r.m[6] = 2.0f * (yz + wx) * scale.y;
  r.m[8] = 2.0f * (xz + wy) * scale.z;
  r.m[9] = 2.0f * (yz - wx) * scale.z;
  r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) { return TRS(v, Quaternion::Identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::Scale(Vector3 v) { return TRS(Vector3::zero(), Quaternion::Identity(), v); }

namespace {

// Cofactor expansion in double; inv receives the adjugate, the determinant is returned.
double Adjugate(const float* m, double* inv) {
  // The a values are the 2x2 determinants of the first two columns, the b values those of the last
  // two; each is reused in several cofactors. Casting the first factor makes the whole product
  // double, which limits the loss when two close products are subtracted.
  const double a0 = double(m[0]) * m[5] - double(m[1]) * m[4];
  const double a1 = double(m[0]) * m[6] - double(m[2]) * m[4];
  const double a2 = double(m[0]) * m[7] - double(m[3]) * m[4];
  const double a3 = double(m[1]) * m[6] - double(m[2]) * m[5];
  const double a4 = double(m[1]) * m[7] - double(m[3]) * m[5];
  const double a5 = double(m[2]) * m[7] - double(m[3]) * m[6];
  const double b0 = double(m[8]) * m[13] - double(m[9]) * m[12];
  const double b1 = double(m[8]) * m[14] - double(m[10]) * m[12];
  const double b2 = double(m[8]) * m[15] - double(m[11]) * m[12];
  const double b3 = double(m[9]) * m[14] - double(m[10]) * m[13];
  const double b4 = double(m[9]) * m[15] - double(m[11]) * m[13];
  const double b5 = double(m[10]) * m[15] - double(m[11]) * m[14];
  // Determinant passes null here to skip the sixteen cofactors, as the return value needs only the
  // a and b terms.
  if (inv != nullptr) {
    inv[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    inv[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    inv[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    inv[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    inv[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    inv[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    inv[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    inv[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    inv[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    inv[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    inv[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    inv[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    inv[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    inv[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    inv[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    inv[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;
  }
  return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

}  // namespace

float Matrix4x4::Determinant() const { return static_cast<float>(Adjugate(m, nullptr)); }

Matrix4x4 Matrix4x4::Inverse() const {
  double inv[16];
  const double det = Adjugate(m, inv);
  Matrix4x4 r;
  // Only a determinant of exactly 0 counts as singular and gives back the default-constructed
  // matrix; a very small one is still divided by.
  if (det == 0.0) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
  return r;
}

bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 h = *this * Vector4(p, 1.0f);
  // Under Perspective w equals -z, so a point with z = 0 in view space comes here and is returned
  // undivided, avoiding a division by zero.
  if (h.w == 0.0f) return h.ToVector3();
  return h.ToVector3() / h.w;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row of a times column of b; k walks across a's columns and down b's rows.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

// f is the cotangent of half the vertical angle, so 90 degrees gives 1. Depth runs from -1 at near
// to 1 at far: with near 1 and far 3 the third row holds -2 and -3, so z = -1 gives -1 / 1 and z =
// -3 gives 3 / 3. near and far must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (far + near) / (near - far);
  r(2, 3) = 2.0f * far * near / (near - far);
  r(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis, so opposite sides must differ. With left 0 and right 800 the
// scale is 0.0025 and the offset -1, which sends x = 800 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (far - near);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(far + near) / (far - near);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::WorldToCameraView(Vector3 position, Quaternion rotation) {
  // The rows below invert the rotation only if the axes have unit length, hence the normalising
  // first.
  const Quaternion q = rotation.Normalized();
  const Vector3 right = q * Vector3::right();
  const Vector3 up = q * Vector3::up();
  const Vector3 forward = q * Vector3::forward();
  // Rows are the camera axes (the inverse rotation); the forward row is negated because the GL camera
  // looks down -z, which also turns our left-handed frame into GL's right-handed one.
  Matrix4x4 r;
  // The last column moves the camera's own position to the origin. With forward (0, 0, 1) and
  // position (0, 0, 5) the third row is (0, 0, -1, 5), so world z = 5 becomes 0 and z = 8, three
  // units ahead, becomes -3.
  r.SetRow(0, Vector4(right.x, right.y, right.z, -Vector3::Dot(right, position)));
  r.SetRow(1, Vector4(up.x, up.y, up.z, -Vector3::Dot(up, position)));
  r.SetRow(2, Vector4(-forward.x, -forward.y, -forward.z, Vector3::Dot(forward, position)));
  r.SetRow(3, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
  return r;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
  // When target equals eye the direction is zero, and the result rests on what LookRotation makes
  // of that.
  return WorldToCameraView(eye, Quaternion::LookRotation(target - eye, up));
}

}  // namespace sv
