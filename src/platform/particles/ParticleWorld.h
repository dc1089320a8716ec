#pragma once
// The scene's particle simulation: once a frame, after every LateUpdate and before rendering, it
// simulates every enabled ParticleSystem on an active object in scaled time, all of their collision
// queries inside one physics query batch, and then delivers the frame's particle collisions (see
// ParticleSystem for who hears what). Systems add it to their scene when first enabled; nothing else
// needs to.

#include <vector>

#include "platform/core/Scene.h"

namespace sv {

class GameObject;
class ParticleSystem;

class ParticleWorld final : public SceneSystem {
 public:
  /// `scene` must outlive it (the scene owns it).
  explicit ParticleWorld(Scene& scene) : scene(scene) {}
  /// The world of `scene`, added on first use.
  static ParticleWorld& For(Scene& scene);

  void OnAfterLateUpdate() override;

  /// Collision queries all systems made in the last simulated frame.
  int LastFrameQueryCount() const { return lastQueries; }

 private:
  friend class ParticleSystem;
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);
  void DeliverCollisions(ParticleSystem& system);

  Scene& scene;
  std::vector<ParticleSystem*> systems;  // in the order they were enabled; null once gone mid-frame
  std::vector<GameObject*> hitObjects;   // reused while delivering
  int lastQueries = 0;
  bool inFrame = false;
};

}  // namespace sv
