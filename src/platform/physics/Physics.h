/*
 * Declares the scene queries with defaults for the short call: unlimited distance and the world's
 * own setting for triggers. The ray, sphere and line casts leave out one layer by default, while
 * OverlapSphere covers all of them.
 */
#pragma once
// Static entry points that act on the current scene's PhysicsWorld (see PhysicsWorld for the
// rules). Without a world every query finds nothing.

#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace sv {

class Collider;

namespace Physics {

inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;
// 1u << 2 is 4, so the mask is 0xFFFFFFFB: bit 2 is clear and the other 31 are set.
inline constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"

void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
// The direction need not have unit length, as the world normalises it; `hit` may be null when only
// the yes or no matters.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr,
             float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Hits come sorted by distance, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   uint32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit = nullptr,
                float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A collider is listed once, however many contact points it has with the sphere.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr,
              uint32_t layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace Physics
}  // namespace sv
