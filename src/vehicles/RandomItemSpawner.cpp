/*
 * Creates one random piece of cargo at this point and records it in ActiveItems, which only
 * cleanup empties, so a respawn has to clean up before it spawns.
 */
#include "vehicles/RandomItemSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

void RandomItemSpawner::SpawnItems(Vector3 velocity, Vector3 angularVelocity) {
  if (PossibleSpawns.empty()) return;
  // The index relies on an exclusive upper bound: three templates give 0, 1 or 2.
  const int pick = Random::Range(0, static_cast<int>(PossibleSpawns.size()));
  const ObjectTemplate& make = PossibleSpawns[static_cast<size_t>(pick)];
  if (!make) return;
  GameObject* item = make(GetScene(), nullptr);
  if (!item) return;
  Transform& point = GetTransform();
  Transform& t = item->GetTransform();
  t.SetPositionAndRotation(point.Position(), Quaternion::LookRotation(point.Forward()));
  const Vector3 scale = point.LocalScale();
  // Multiplies rather than replaces, so the template keeps its proportions: (1, 2, 1) at a point
  // scaled (2, 1, 1) becomes (2, 2, 1).
  if (scale != Vector3::one()) {
    const Vector3 s = t.LocalScale();
    t.SetLocalScale({s.x * scale.x, s.y * scale.y, s.z * scale.z});
  }
  if (Rigidbody* body = item->GetComponent<Rigidbody>()) {
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
  }
  ActiveItems.emplace_back(item);
}

void RandomItemSpawner::CleanupItems() {
  for (const Ref<GameObject>& item : ActiveItems)
    if (GameObject* go = item.Get()) Destroy(go);
  ActiveItems.clear();
}

void RandomItemSpawner::RespawnItems(Vector3 velocity, Vector3 angularVelocity) {
  CleanupItems();
  SpawnItems(velocity, angularVelocity);
}

}  // namespace sv
