/*
 * Reacts to the stream's particle hits. The layer of the object hit picks one reaction, which then
 * runs for each collision record the stream reports for that object. Splash, puddle and steam emit
 * into separate systems, while a push goes to a traffic car's body. Steam alone is rate-limited,
 * by a cooldown that all fire objects share and Update counts down.
 */
#include "fire/WaterParticleCollisionHandler.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"

namespace sv {

namespace {

// Resolved once during static initialisation instead of at each hit, so NameToLayer must be able
// to answer that early.
const int kBuildings = Layers::NameToLayer("Buildings");
const int kRoad = Layers::NameToLayer("Road");
const int kFire = Layers::NameToLayer("Fire");
const int kCargo = Layers::NameToLayer("CargoItems");
const int kTraffic = Layers::NameToLayer("AIVehicles");

}  // namespace

WaterParticleCollisionHandler::HitKind WaterParticleCollisionHandler::Classify(int layer) {
  if (layer == kBuildings) return HitKind::Splash;
  if (layer == kRoad) return HitKind::Puddle;
  if (layer == kFire) return HitKind::Steam;
  if (layer == kCargo || layer == kTraffic) return HitKind::Push;
  return HitKind::None;
}

Rigidbody* WaterParticleCollisionHandler::FindTrafficCar(const GameObject& object) {
  const AICarHandler* car = object.GetComponentInParent<AICarHandler>();
  return car ? car->SelfRigidbody.Get() : nullptr;
}

void WaterParticleCollisionHandler::Awake() {
  if (!MainParticleSystem) MainParticleSystem = GetGameObject().GetComponent<ParticleSystem>();
}

// The value may run far below zero between puffs; that is fine because it is only compared with
// zero, and a puff sets it afresh instead of adding to it.
void WaterParticleCollisionHandler::Update() { SteamCooldown -= Time::DeltaTime(); }

Vector3 WaterParticleCollisionHandler::PlayerPosition() const {
  return Player ? Player->Position() : GetTransform().Position();
}

void WaterParticleCollisionHandler::OnParticleCollision(GameObject& other) {
  const HitKind kind = Classify(other.Layer());
  if (kind == HitKind::None || !MainParticleSystem) return;
  MainParticleSystem->GetCollisionEvents(other, CollisionEvents);
  // k is 0 beside the player and 1 from 250 m on, measured to the object's position, not the hit
  // point. At 100 m k is 0.4, so a particle at 20 m/s pushes with 20 * 1600 * 0.6 = 19200.
  const float k =
      std::min(Vector3::Distance(other.GetTransform().Position(), PlayerPosition()) / PushFalloffDistance, 1.0f);
  // Looked up once per object, since all its records share the same body. Null, as for cargo
  // without an AICarHandler above it, means no push.
  Rigidbody* car = kind == HitKind::Push ? FindTrafficCar(other) : nullptr;
  for (const ParticleCollisionEvent& hit : CollisionEvents) {
    switch (kind) {
      case HitKind::Push:
        if (car != nullptr && k < 1.0f)
          car->AddExplosionForce(hit.velocity.Magnitude() * PushForcePerSpeed * (1.0f - k), hit.intersection,
                                 PushRadius, PushUpwardsModifier);
        break;
      case HitKind::Splash:
        if (BuildingSplash) BuildingSplash->EmitAt(hit.intersection, 1);
        break;
      case HitKind::Puddle:
        if (GroundPuddle) GroundPuddle->EmitAt(hit.intersection, 1);
        break;
      case HitKind::Steam:
        // Tested per record, so the first hit of a batch restarts the cooldown and the rest of
        // that batch makes no steam. The restart happens even when no steam system is assigned.
        if (SteamCooldown <= 0.0f) {
          if (SteamParticles) SteamParticles->EmitAt(hit.intersection, 1);
          SteamCooldown = SteamInterval;
        }
        break;
      case HitKind::None: break;
    }
  }
}

}  // namespace sv
