/*
 * Keeps an undamaged and a deformed copy of a mesh, paired by index, and pushes vertices of the
 * deformed one around each impact. A collision is reduced to one point, direction and impulse for
 * Dent, and the version counter tells readers when to fetch the vertices again.
 */
#include "platform/vehicle/VehicleDamage.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"

namespace sv {

void VehicleDamage::SetMesh(std::vector<Vector3> vertices) {
  original = std::move(vertices);
  current = original;
  ++version;
}

bool VehicleDamage::Dent(Vector3 localPoint, Vector3 localDirection, float impulse) {
  const float excess = impulse - settings.MinImpulse;
  // The negated test also rejects a NaN impulse.
  if (!(excess > 0.0f) || current.empty() || settings.Radius <= 0.0f) return false;
  const Vector3 direction = localDirection.Normalized();
  if (direction.SqrMagnitude() < 0.5f) return false;
  // With the defaults, an impulse of 6500 is 5000 over the minimum and gives 0.1 m; the 0.25 m cap
  // holds from 14000 up.
  const float depth = std::min(excess * settings.DentPerImpulse, settings.MaxDentPerImpact);
  bool moved = false;
  for (size_t i = 0; i < current.size(); ++i) {
    // Measured from the undamaged position, so earlier dents do not change which vertices a hit
    // reaches.
    const float distance = Vector3::Distance(original[i], localPoint);
    if (distance >= settings.Radius) continue;
    // Smooth fall-off, so a dent is a hollow rather than a cone.
    const float t = 1.0f - distance / settings.Radius;
    const float push = depth * t * t * (3.0f - 2.0f * t);
    if (push <= 0.0f) continue;
    const Vector3 target = current[i] + direction * push;
    // Pushes add up over impacts; the clamp bounds their total offset, not the single push.
    current[i] = original[i] + Vector3::ClampMagnitude(target - original[i], settings.MaxDeformation);
    moved = true;
  }
  if (moved) ++version;
  return moved;
}

void VehicleDamage::Repair() {
  bool changed = false;
  // Compared before the copy below, so repairing an intact mesh keeps its version.
  for (size_t i = 0; i < current.size(); ++i)
    changed |=
        current[i].x != original[i].x || current[i].y != original[i].y || current[i].z != original[i].z;
  current = original;
  if (changed) ++version;
}

float VehicleDamage::MaxDisplacement() const {
  float most = 0.0f;
  for (size_t i = 0; i < current.size(); ++i)
    most = std::max(most, Vector3::Distance(current[i], original[i]));
  return most;
}

void VehicleDamage::OnCollisionEnter(const Collision& collision) {
  if (!IsActiveAndEnabled() || collision.contacts.empty()) return;
  Vector3 point, normal;
  for (const ContactPoint& c : collision.contacts) {
    point += c.point;
    // A plain sum is enough because Dent normalises it.
    normal += c.normal;
  }
  point = point / static_cast<float>(collision.contacts.size());
  // The contact normal points from the other collider into this body: the way the panel gives.
  const Transform& t = GetTransform();
  Dent(t.InverseTransformPoint(point), t.InverseTransformDirection(normal), collision.impulse.Magnitude());
}

}  // namespace sv
