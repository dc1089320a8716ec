/*
 * Vector arithmetic for a straight track, with no state of its own: Setup yields a direction and
 * length that callers keep and pass to the other functions.
 */
#include "medical/QTETrack.h"

#include "platform/core/Transform.h"

namespace sv::QTETrack {

void Setup(const Transform* origin, const Transform* end, Vector3& direction, float& magnitude) {
  direction = Vector3::zero();
  magnitude = 0.0f;
  // The outputs are already zeroed, so a missing marker leaves a track on which PointAt stays at
  // the origin and Fraction gives 0.
  if (!origin || !end) return;
  direction = end->LocalPosition() - origin->LocalPosition();
  magnitude = direction.Magnitude();
  direction = magnitude > 0.00001f ? direction / magnitude : Vector3::zero();
}

float Project(const Transform& panel, Vector2 delta, Vector3 direction) {
  const Vector3 local = panel.InverseTransformDirection(Vector3(delta.x, delta.y, 0.0f));
  return Vector3::Dot(local, direction);
}

Vector3 PointAt(const Transform* origin, Vector3 direction, float distance) {
  return (origin ? origin->LocalPosition() : Vector3::zero()) + direction * distance;
}

float Fraction(float distance, float magnitude) { return magnitude > 0.00001f ? distance / magnitude : 0.0f; }

}  // namespace sv::QTETrack
