/*
 * Checks 4x4 matrices from element storage up to camera and projection matrices. A shared table of
 * position, rotation and scale feeds the inverse, transform and view tests, where results are
 * compared with the same transform done through quaternions or with a product that must be the
 * identity. The projection tests fix the conventions: a camera looks down -z in view space, and
 * the visible volume maps to -1..1 on all three axes, with the near plane at -1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "platform/math/Matrix4x4.h"

namespace sv {
namespace {

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Runs from the identity to a mirrored case whose negative scale makes the determinant negative.
// The position at z = 1000 is there to strain float precision.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-40, 5.5f, 1000}, Quaternion::Euler(30, -45, 170), {2, 0.5f, 3}},
    {{0.1f, -7, 2}, Quaternion::AngleAxis(33, {1, -2, 0.5f}), {-1, 1, 1}},  // mirrored
};

// Element (row, col) is stored at m[col * 4 + row], so the translation in column 3 fills indices
// 12 to 14, and (3, 1) is index 7.
TEST(Matrix4x4Test, ElementAccessIsRowColumnOverColumnMajorStorage) {
  Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m(2, 3), 3.0f);
  m(3, 1) = 9;
  EXPECT_EQ(m.m[1 * 4 + 3], 9.0f);
  EXPECT_TRUE(Near(m.GetColumn(3).ToVector3(), {1, 2, 3}));
  EXPECT_FLOAT_EQ(m.GetRow(3).y, 9.0f);
  EXPECT_FLOAT_EQ(m.Transpose()(1, 3), 9.0f);
  EXPECT_TRUE(Near(m.GetPosition(), {1, 2, 3}));
  m.SetColumn(0, {5, 6, 7, 8});
  EXPECT_EQ(m(3, 0), 8.0f);
  m.SetRow(2, {1, 1, 1, 1});
  // Row 2 of column 3 is index 14, which held the translation's 3 until SetRow replaced it.
  EXPECT_EQ(m.m[14], 1.0f);
  EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
  EXPECT_FALSE(m.IsIdentity());
}

// The inverse is tried on both sides. The point check allows 1e-3 because floats near 1000 are
// already about 6e-5 apart, and several such roundings add up.
TEST(Matrix4x4Test, InverseOfTrsUndoesIt) {
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    EXPECT_TRUE(NearMatrix(trs.Inverse() * trs, Matrix4x4::Identity(), 1e-4f)) << "at " << c.position;
    EXPECT_TRUE(NearMatrix(trs * trs.Inverse(), Matrix4x4::Identity(), 1e-4f)) << "at " << c.position;
    EXPECT_TRUE(Near(trs.Inverse().MultiplyPoint(trs.MultiplyPoint({4, -5, 6})), {4, -5, 6}, 1e-3f));
  }
}

TEST(Matrix4x4Test, PointsAndVectorsMatchTheQuaternionRotation) {
  const Vector3 samples[] = {{1, 0, 0}, {0, 1, 0}, {3, -2, 7}};
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    for (Vector3 v : samples) {
      // The order is scale, then rotation, then translation. A direction skips the translation, so
      // MultiplyVector must give just this value.
      const Vector3 turned = c.rotation * Vector3::Scale(c.scale, v);
      EXPECT_TRUE(Near(trs.MultiplyPoint(v), c.position + turned, 1e-3f)) << v;
      // It agrees with MultiplyPoint here because the bottom row of a TRS matrix is 0, 0, 0, 1,
      // which makes w equal to 1.
      EXPECT_TRUE(Near(trs.MultiplyPoint3x4(v), c.position + turned, 1e-3f)) << v;
      EXPECT_TRUE(Near(trs.MultiplyVector(v), turned, 1e-4f)) << v;
    }
  }
  // Composition applies the right-hand matrix first.
  const Matrix4x4 moveThenTurn =
      Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Matrix4x4::Translate({0, 0, 1});
  // The origin first moves to (0, 0, 1), and the yaw then carries it to +x. In the opposite order
  // it would end at (0, 0, 1).
  EXPECT_TRUE(Near(moveThenTurn.MultiplyPoint(Vector3::zero()), Vector3::right()));
  EXPECT_TRUE(NearMatrix(Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30)) *
                             Matrix4x4::Scale({2, 3, 4}),
                         Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4})));
}

TEST(Matrix4x4Test, InverseOfGeneralMatrices) {
  Matrix4x4 dense;
  // No element is zero and the bottom row is not 0, 0, 0, 1, so an inverse that handles only
  // affine matrices would fail here. The values fill the array in storage order, column by column.
  const float values[16] = {2, 1, 0.25f, 3, -1, 4, 2, -0.5f, 0.5f, -2, 3, 1, 1, 1.5f, -1, 5};
  for (int i = 0; i < 16; ++i) dense.m[i] = values[i];
  const Matrix4x4 projection = Matrix4x4::Perspective(70, 1.5f, 0.1f, 500);
  for (const Matrix4x4& m : {dense, projection, dense.Transpose()}) {
    EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(NearMatrix(m * m.Inverse(), Matrix4x4::Identity(), 1e-4f));
  }
  EXPECT_NEAR(dense.Determinant(), dense.Transpose().Determinant(), 1e-3f);
}

TEST(Matrix4x4Test, DeterminantAndSingularMatrices) {
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
  // Rotation and translation leave volumes unchanged, so the determinant stays 1.
  EXPECT_NEAR(Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(40, 50, 60), Vector3::one()).Determinant(), 1.0f,
              1e-5f);
  // A zero scale on y flattens space and can't be undone. The inverse is then the zero matrix, so
  // a caller can recognise the case and no infinities appear.
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_FLOAT_EQ(flat.Determinant(), 0.0f);
  EXPECT_TRUE(flat.Inverse() == Matrix4x4::Zero());
}

TEST(Matrix4x4Test, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::Identity();
  m(3, 3) = 2;  // w = 2 for every point
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
  // The 3x4 form ignores the bottom row and never divides, so it suits only matrices whose w stays
  // 1.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}));
  m(3, 3) = 0;  // w = 0: left undivided rather than infinite
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 6}), {2, 4, 6}));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToTheClipCube) {
  const float fov = 60, aspect = 16.0f / 9.0f, near = 0.3f, far = 1000;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, near, far);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -near}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -far}).z, 1.0f, 1e-4f);
  // At distance 10 the view reaches 10 * tan(30°), about 5.77, above the axis and 16/9 of that
  // sideways. This corner must land on the edge of the clip cube.
  const float d = 10, halfHeight = d * std::tan(fov / 2 * Mathf::Deg2Rad);
  const Vector3 corner = p.MultiplyPoint({halfHeight * aspect, halfHeight, -d});
  EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
  // The projection sets w to minus the view-space z, so its sign tells front from back.
  EXPECT_GT((p * Vector4(0, 0, -d, 1)).w, 0.0f);  // in front of the camera
  EXPECT_LT((p * Vector4(0, 0, d, 1)).w, 0.0f);   // behind it
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheClipCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0}));
  EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 0}), {1, 1, 0}));
  EXPECT_TRUE(Near(o.MultiplyPoint({400, 300, 1}), {0, 0, -1}));  // z = -near is the near plane
  // With near 1 and far 11 the box lies between z = -1 and z = -11, so the point at -11 is on the
  // far plane and maps to +1.
  const Matrix4x4 box = Matrix4x4::Ortho(-2, 2, -1, 1, 1, 11);
  EXPECT_TRUE(Near(box.MultiplyPoint({2, -1, -11}), {1, -1, 1}));
}

TEST(Matrix4x4Test, WorldToCameraViewLooksDownMinusZ) {
  const Vector3 eye(1, 2, 3);
  const Quaternion look = Quaternion::Euler(0, 90, 0);  // facing world +x
  const Matrix4x4 view = Matrix4x4::WorldToCameraView(eye, look);
  EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::zero()));
  EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3(5, 0, 0)), {0, 0, -5}));  // ahead is -z
  EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3::up()), {0, 1, 0}));      // up stays up
  EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3(0, 0, -1)), {1, 0, 0}));  // the camera's right is +x
  // In general the view is the inverse of the camera's own transform followed by a flip of z,
  // since forward is +z in the world but -z in view space. The table's scale is left out: a
  // camera's scale must not affect its view.
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 expected =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(c.position, c.rotation, Vector3::one()).Inverse();
    EXPECT_TRUE(NearMatrix(Matrix4x4::WorldToCameraView(c.position, c.rotation), expected, 1e-3f))
        << c.position;
  }
  // Through a projection, a point ahead lands inside the clip cube and keeps left/right the same way round.
  const Matrix4x4 clip = Matrix4x4::Perspective(60, 1, 0.1f, 100) * view;
  // In view space this point is (1, 1, -10), so its x after the divide is about 1.73 / 10 = 0.17.
  const Vector3 ndc = clip.MultiplyPoint(eye + Vector3(10, 1, -1));  // ahead, a little up and to the right
  EXPECT_GT(ndc.x, 0.0f);
  EXPECT_GT(ndc.y, 0.0f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

TEST(Matrix4x4Test, LookAtViewPutsTheTargetStraightAhead) {
  const Vector3 eye(-3, 4, 10), target(2, 0, -1);
  const Matrix4x4 view = Matrix4x4::LookAtView(eye, target);
  // The target lies on the view axis at its distance from the eye, the square root of 162 or about
  // 12.7.
  EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, -Vector3::Distance(eye, target)}, 1e-4f));
  EXPECT_NEAR(view.MultiplyVector(Vector3::up()).x, 0.0f, 1e-5f);  // no roll
}

}  // namespace
}  // namespace sv
