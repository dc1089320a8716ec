#pragma once
// The hose's water: on the object of the stream's ParticleSystem. Where the stream hits, by the
// layer of what it hit: a splash on "Buildings", a puddle on "Road", a puff of steam on "Fire" (at
// most one every 0.1 s), and a shove on a traffic car ("AIVehicles"; "CargoItems" is classed with
// them but only a car is pushed). The shove weakens with the distance between the car and the
// player holding the hose: full from next to it, nothing from 250 m or farther.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleCollisionEvent.h"

namespace sv {

class ParticleSystem;
class Rigidbody;
class Transform;

class WaterParticleCollisionHandler : public Behaviour {
 public:
  /// What a hit does, chosen by the layer of the object hit.
  enum class HitKind { None, Splash, Puddle, Steam, Push };

  /// The water stream: the ParticleSystem on this object, taken on creation when left empty.
  Ref<ParticleSystem> MainParticleSystem;
  /// Effect systems that get one particle at each hit point (scene); any may be empty.
  Ref<ParticleSystem> BuildingSplash;
  Ref<ParticleSystem> GroundPuddle;
  Ref<ParticleSystem> SteamParticles;
  /// The records of the object being handled; reused from hit to hit.
  std::vector<ParticleCollisionEvent> CollisionEvents;
  /// Seconds until the next puff of steam may come.
  float SteamCooldown = 0.0f;
  /// Where the player holding the hose stands (the push's fall-off is measured from there); while
  /// empty, from this stream's own object. Set by whoever hands the player the hose.
  Ref<Transform> Player;

  /// Seconds between two puffs of steam at the least.
  static constexpr float SteamInterval = 0.1f;
  /// Newtons of shove per m/s of a particle's speed, before the fall-off.
  static constexpr float PushForcePerSpeed = 1600.0f;
  /// Metres from the player at which the shove has faded to nothing.
  static constexpr float PushFalloffDistance = 250.0f;
  /// Radius in metres and upward lift of the shove, as an explosion force.
  static constexpr float PushRadius = 10.0f;
  static constexpr float PushUpwardsModifier = 0.5f;

  static HitKind Classify(int layer);
  /// The body of the traffic car (AICarHandler) on `object` or one of its parents, or null.
  static Rigidbody* FindTrafficCar(const GameObject& object);

  /// The stream hit `other` this frame: splash, puddle, steam or push at every record.
  void OnParticleCollision(GameObject& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Vector3 PlayerPosition() const;
};

}  // namespace sv
