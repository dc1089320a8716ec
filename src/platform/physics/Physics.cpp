/*
 * Forwards each free function to whatever world PhysicsWorld::Current() returns at the moment of
 * the call, and holds no state of its own. A layer change made while there is no world is dropped,
 * not remembered for a later one.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sv {

// Null when the hit holds no collider, so check the result before using it.
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

namespace Physics {

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // False can mean either that the pair is not ignored or that there is no world to ask.
  return w && w->GetIgnoreLayerCollision(a, b);
}
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // When there is no world, *hit is left untouched, so read it only after a true result.
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // A missing world and a query without hits both give an empty list.
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask,
              QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Linecast(start, end, hit, layerMask, triggers);
}

}  // namespace Physics
}  // namespace sv
