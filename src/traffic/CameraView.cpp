/*
 * Tests points against a camera's view pyramid. The constructor turns the rotation into three axes
 * and the angles into two tangents, so Sees gets by with dot products and two square roots.
 */
#include "traffic/CameraView.h"

#include <cmath>

namespace sv {
namespace {

constexpr float kCarRadius = 2.5f;

}  // namespace

CameraView::CameraView(Vector3 position, Quaternion rotation, float fieldOfView, float aspect, float margin,
                       float distance)
    : position(position),
      forward(rotation * Vector3::forward()),
      right(rotation * Vector3::right()),
      up(rotation * Vector3::up()),
      distance(distance) {
  const float half = Mathf::Clamp(fieldOfView * 0.5f + margin, 1.0f, 89.0f) * Mathf::Deg2Rad;
  tanHalfHeight = std::tan(half);
  // The aspect scales the tangent, not the angle: 60 degrees at aspect 2 gives atan(0.577 × 2),
  // about 49 degrees, before the margin is added.
  const float halfWidth = std::atan(std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * aspect) + margin * Mathf::Deg2Rad;
  tanHalfWidth = std::tan(Mathf::Clamp(halfWidth, 1.0f * Mathf::Deg2Rad, 89.0f * Mathf::Deg2Rad));
}

bool CameraView::Sees(Vector3 point) const {
  const Vector3 d = point - position;
  if (d.SqrMagnitude() > distance * distance) return false;
  if (d.SqrMagnitude() < kCarRadius * kCarRadius) return true;
  const float z = Vector3::Dot(d, forward);
  if (z < -kCarRadius) return false;
  // Inside the pyramid, give or take the car's size.
  const float x = std::fabs(Vector3::Dot(d, right));
  const float y = std::fabs(Vector3::Dot(d, up));
  // The radius over the half-angle's cosine: the sideways shift that moves the slanted side out by
  // one full radius.
  const float slackX = kCarRadius * std::sqrt(1.0f + tanHalfWidth * tanHalfWidth);
  const float slackY = kCarRadius * std::sqrt(1.0f + tanHalfHeight * tanHalfHeight);
  return x <= z * tanHalfWidth + slackX && y <= z * tanHalfHeight + slackY;
}

}  // namespace sv
