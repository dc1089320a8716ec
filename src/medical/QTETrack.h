#pragma once
// The straight track of the handle games (breathing and sliding): its set-up from the two end
// markers and the projection of a drag or a stick onto it.

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

namespace QTETrack {

/// `direction` = the unit vector from `origin` to `end` (local positions) and `magnitude` its length
/// in local units; a track shorter than 0.00001 (or a missing end) gives the zero direction.
void Setup(const Transform* origin, const Transform* end, Vector3& direction, float& magnitude);
/// How far along `direction` a movement (dx, dy) in interface units goes, once turned into the
/// panel's local frame.
float Project(const Transform& panel, Vector2 delta, Vector3 direction);
/// The handle's place `distance` along the track from `origin` (local position).
Vector3 PointAt(const Transform* origin, Vector3 direction, float distance);
/// The part of the track covered, 0..1; 0 on a track of no length.
float Fraction(float distance, float magnitude);

}  // namespace QTETrack
}  // namespace sv
