/*
 * Evaluates quadratic and cubic curves, their derivatives and their approximate lengths. The
 * functions keep no state; the two length overloads wrap the matching point function in a lambda
 * and hand it to one shared sampler.
 */
#include "traffic/Bezier.h"

#include "platform/core/Log.h"

namespace sv {
namespace {

constexpr const char* kAccuracyError = "GetLength accuracy must be higher than 1!";

// Adds up straight chords between samples, so the result never exceeds the true length beyond
// rounding, and a higher accuracy follows bends more closely.
template <class PointAt>
float SampledLength(int accuracy, PointAt pointAt) {
  if (accuracy <= 1) {
    Log::Error(kAccuracyError);
    return 0.0f;
  }
  float length = 0.0f;
  Vector3 previous = pointAt(0.0f);
  for (int i = 1; i < accuracy; ++i) {
    const Vector3 p = pointAt(static_cast<float>(i) / static_cast<float>(accuracy));
    length += Vector3::Distance(previous, p);
    previous = p;
  }
  return length;
}

}  // namespace

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  // The weights sum to 1 for every t, which keeps the point within the hull of its control points;
  // at t = 0.5 they are 0.25, 0.5 and 0.25.
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  // The result is a rate per unit of t, not a unit direction: at t = 0 it is three times p1 - p0,
  // so coinciding first points give zero there.
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float Bezier::GetLength(Vector3 p0, Vector3 p1, Vector3 p2, int Accuracy) {
  return SampledLength(Accuracy, [&](float t) { return GetPoint(p0, p1, p2, t); });
}

float Bezier::GetLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int Accuracy) {
  return SampledLength(Accuracy, [&](float t) { return GetPoint(p0, p1, p2, p3, t); });
}

}  // namespace sv
