#pragma once
// The particle tests' headless scene (real physics, a seeded Random, frames of a sixtieth of a
// second, boxes on named layers) with fire locations built as the game builds them and a hose
// whose stream flies from a nozzle the test places and aims.

#include <string>
#include <vector>

#include "fire/FireEffects.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "fire/FireLocationBuilder.h"
#include "fire/HoseStreamBuilder.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleFixture.h"

namespace sv::test {

class FireFixture : public ParticleFixture {
 protected:
  FireEffects effects = FireEffects::Defaults();

  /// A lit location of fires 2 m across, one per (position, difficulty).
  FireGroupHandler* Location(const std::string& name, const std::vector<std::pair<Vector3, float>>& fires) {
    FireLocationSpec spec{name, {}};
    for (size_t i = 0; i < fires.size(); ++i)
      spec.Fires.push_back({name + "/" + std::to_string(i + 1), fires[i].first, fires[i].second});
    FireGroupHandler* group = BuildFireLocation(scene, spec, effects, nullptr);
    group->SpawnFires();
    return group;
  }
  FireHandler* Fire(FireGroupHandler* group, size_t i = 0) { return group->Fires.at(i).Get(); }

  /// A hose at `from` aimed at `target` (straight, the stream falls under gravity on its way).
  WaterParticleCollisionHandler* Hose(Vector3 from, Vector3 target) {
    GameObject* nozzle = scene.CreateGameObject("Nozzle");
    nozzle->GetTransform().SetPosition(from);
    nozzle->GetTransform().LookAt(target);
    return BuildHoseStream(scene, effects, nozzle->GetTransform());
  }
  static ParticleSystem& Stream(WaterParticleCollisionHandler* hose) { return *hose->MainParticleSystem; }
};

}  // namespace sv::test
