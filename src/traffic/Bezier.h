#pragma once
// Quadratic and cubic Bezier arithmetic on points in metres.

#include "platform/math/Vector3.h"

namespace sv {

class Bezier {
 public:
  /// t clamped to [0, 1].
  static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);
  /// 2(1-t)(p1-p0) + 2t(p2-p1); t not clamped.
  static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t);
  /// t clamped to [0, 1].
  static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
  /// t clamped to [0, 1].
  static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
  /// Sum of the Accuracy-1 chords between the points at t = i / Accuracy, i = 0 .. Accuracy-1: the
  /// stretch after t = (Accuracy-1)/Accuracy is not counted. Accuracy <= 1 logs an error and gives 0.
  static float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, int Accuracy);
  static float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int Accuracy);
};

}  // namespace sv
