#pragma once
// One fire: flames, glow and smoke on a collider of the "Fire" layer, with a health that hose
// water lowers. Each frame the water stream's particles reach the collider, the fire loses a third
// of a frame time of health (a fire of Difficulty 1 goes out after 3 s of water); its three
// particle systems emit in proportion to what is left. Out, its collider is off, so water and
// people pass through until ResetFire lights it again.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Collider;
class ParticleSystem;

class FireHandler : public Behaviour {
 public:
  /// Health left: the fire is out at 0. Starts at Difficulty after ResetFire.
  float FireHealth = 1.0f;
  /// The three effects, each a ParticleSystem on its own object below this one (scene).
  Ref<ParticleSystem> FireMain;
  Ref<ParticleSystem> FireGlow;
  Ref<ParticleSystem> FireSmoke;
  /// Particles per second each effect was authored with; recorded on creation.
  float InitialFireMainEmissionRate = 0.0f;
  float InitialFireGlowEmissionRate = 0.0f;
  float InitialFireSmokeEmissionRate = 0.0f;
  /// The collider on this object, taken on creation.
  Ref<Collider> SelfCollider;
  bool IsFireExtinguished = false;
  /// The health a fire starts with, above 0 (scene): a fire of 2 takes twice as long to put out.
  float Difficulty = 1.0f;

  /// Seconds of water it takes to lower FireHealth by 1.
  static constexpr float SecondsOfWaterPerHealth = 3.0f;

  /// Burning again at full health (Difficulty), collider on. Any time, on an inactive fire too.
  void ResetFire();
  /// Each effect's rate = its initial rate × FireHealth (never below 0).
  void UpdateFireVisuals();
  /// Out: IsFireExtinguished, collider off.
  void ExtinguishFire();

  /// Hose water (a stream carrying a WaterParticleCollisionHandler) hit the collider this frame.
  void OnParticleCollision(GameObject& other) override;

 protected:
  void Awake() override;

 private:
  void CaptureInitialRates();
  bool hasInit = false;
};

}  // namespace sv
