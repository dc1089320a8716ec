#pragma once
// A point on a trailer bed where one piece of cargo is placed: a random template out of its list,
// created at the point's pose and started with the trailer's motion. It owns what it spawned.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "props/ObjectTemplate.h"

namespace sv {

class RandomItemSpawner : public Behaviour {
 public:
  /// Cargo templates; one is picked uniformly at random per spawn. Empty: nothing spawns.
  std::vector<ObjectTemplate> PossibleSpawns;
  /// Cargo objects spawned here and not yet cleaned up.
  std::vector<Ref<GameObject>> ActiveItems;

  /// Creates one item at this point facing its forward axis, scaled by this point's local scale, with
  /// the given body velocities (m/s, rad/s) so it does not lag behind a moving trailer.
  void SpawnItems(Vector3 velocity, Vector3 angularVelocity);
  /// Destroys every active item and empties the list.
  void CleanupItems();
  void RespawnItems(Vector3 velocity, Vector3 angularVelocity);
};

}  // namespace sv
