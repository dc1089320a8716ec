#include "fire/FireHandler.h"

#include <algorithm>

#include "fire/WaterParticleCollisionHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"

namespace sv {

namespace {

float RateOf(const Ref<ParticleSystem>& system) { return system ? system->GetSettings().emissionRate : 0.0f; }

void SetRate(const Ref<ParticleSystem>& system, float rate) {
  if (system) system->GetSettings().emissionRate = rate;
}

}  // namespace

void FireHandler::Awake() {
  SelfCollider = GetGameObject().GetComponent<Collider>();
  CaptureInitialRates();
}

// Also reached from ResetFire on a fire that was never active: its rates must not read as 0 then.
void FireHandler::CaptureInitialRates() {
  if (hasInit) return;
  hasInit = true;
  InitialFireMainEmissionRate = RateOf(FireMain);
  InitialFireGlowEmissionRate = RateOf(FireGlow);
  InitialFireSmokeEmissionRate = RateOf(FireSmoke);
}

void FireHandler::ResetFire() {
  IsFireExtinguished = false;
  FireHealth = Difficulty;
  if (!SelfCollider) SelfCollider = GetGameObject().GetComponent<Collider>();
  if (SelfCollider) {
    UpdateFireVisuals();
    SelfCollider->SetEnabled(true);
  }
}

void FireHandler::UpdateFireVisuals() {
  CaptureInitialRates();
  const float health = std::max(0.0f, FireHealth);
  SetRate(FireMain, InitialFireMainEmissionRate * health);
  SetRate(FireGlow, InitialFireGlowEmissionRate * health);
  SetRate(FireSmoke, InitialFireSmokeEmissionRate * health);
}

void FireHandler::ExtinguishFire() {
  IsFireExtinguished = true;
  if (SelfCollider) SelfCollider->SetEnabled(false);
}

void FireHandler::OnParticleCollision(GameObject& other) {
  // Only water puts a fire out; a fire that is out has no collider and is not hit anyway.
  if (IsFireExtinguished || other.GetComponent<WaterParticleCollisionHandler>() == nullptr) return;
  FireHealth -= Time::DeltaTime() / SecondsOfWaterPerHealth;
  UpdateFireVisuals();
  if (FireHealth <= 0.0f) ExtinguishFire();
}

}  // namespace sv
