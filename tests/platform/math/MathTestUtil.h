/*
 * Gives the math tests comparisons that allow for float rounding and say what differed when they
 * fail. The stream operators print the values, and the comparison helpers use them to build a
 * gtest AssertionResult, so a test wraps the call in EXPECT_TRUE and may stream its own context
 * after it. Rotations are compared by their effect on vectors, not by their components.
 */
#pragma once
// Tolerant comparisons for the math tests, with readable failure messages.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Math.h"

namespace sv {

// These operators sit in the same namespace as the types, so argument-dependent lookup finds them
// when gtest streams a value into a message.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector4 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The tolerance holds for each component separately, not for the distance between the points. A
// NaN fails, since no comparison with it is true.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// The type of the first argument picks the overload, which lets callers write the expected value
// as a plain braced list.
inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Alpha counts too: an expected colour must state it wherever it is not the default.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tol = 1e-5f) {
  if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
      std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

/// Same rotation (q and -q alike): judged by where both send the three axes.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tol = 1e-4f) {
  // Where the three axes land fixes a rotation completely, and q and -q send them to the same
  // places. The default tolerance of 1e-4 on a unit vector is a turn of about 0.006 degrees.
  for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
    if (!Near(actual * axis, expected * axis, tol))
      return ::testing::AssertionFailure() << actual << " sends " << axis << " to " << actual * axis
                                           << ", but " << expected << " sends it to " << expected * axis;
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected,
                                             float tol = 1e-5f) {
  // Goes row by row and reports just the first element that is out of tolerance.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (std::fabs(actual(row, col) - expected(row, col)) > tol)
        return ::testing::AssertionFailure() << "element (" << row << ", " << col << ") is "
                                             << actual(row, col) << ", expected " << expected(row, col);
  return ::testing::AssertionSuccess();
}

}  // namespace sv
