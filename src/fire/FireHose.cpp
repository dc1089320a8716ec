#include "fire/FireHose.h"

#include <algorithm>
#include <cmath>

#include "fire/WaterParticleCollisionHandler.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {

// On foot the water leaves a little below and right of the eyes, where the hands hold the branch.
constexpr float kHandsBelowEyes = 0.35f;
constexpr float kHandsRightOfEyes = 0.25f;

}  // namespace

void FireHose::Awake() {
  if (Water < 0.0f) Water = Capacity();
}

float FireHose::WaterFraction() const {
  const float capacity = Capacity();
  return capacity > 0.0f ? Mathf::Clamp01(Water / capacity) : 0.0f;
}

bool FireHose::IsActiveVehicle() const {
  VehicleManager* vehicles = VehicleManager::Instance;
  return vehicles && vehicles->GetActiveVehicle().Container.Get() == &GetGameObject();
}

bool FireHose::IsStanding() const {
  const Rigidbody* body = Body.Get();
  return !body || body->Velocity().Magnitude() < StandingSpeed;
}

bool FireHose::CanUseFromCab() const {
  return Monitor && IsActiveVehicle() && GameState::For(GetScene()).IsInVehicleMode && IsStanding();
}

bool FireHose::CanUseOnFoot() const {
  const Transform* view = PlayerView.Get();
  return view && IsActiveVehicle() && !GameState::For(GetScene()).IsInVehicleMode &&
         Vector3::Distance(view->Position(), GetTransform().Position()) <= HoseLength;
}

void FireHose::SetWaterOn(bool on) { IsWaterOn = on; }

void FireHose::Aim(float yawDegrees, float pitchDegrees) {
  AimYaw = Mathf::Clamp(AimYaw + yawDegrees, -MaxYaw, MaxYaw);
  AimPitch = Mathf::Clamp(AimPitch + pitchDegrees, MinPitch, MaxPitch);
}

void FireHose::Nozzle(Vector3& position, Vector3& direction) const {
  const Transform* view = PlayerView.Get();
  if (!GameState::For(GetScene()).IsInVehicleMode && view) {
    position = view->Position() - view->Up() * kHandsBelowEyes + view->Right() * kHandsRightOfEyes;
    direction = Quaternion::AngleAxis(-AimPitch, view->Right()) * view->Forward();
    return;
  }
  const Transform& from = Monitor ? *Monitor.Get() : GetTransform();
  position = from.Position();
  direction = GetTransform().Rotation() * (Quaternion::Euler(-AimPitch, AimYaw, 0.0f) * Vector3::forward());
}

bool FireHose::AimFor(Vector3 target, float& yaw, float& pitch) const {
  Vector3 from, along;
  Nozzle(from, along);
  const Vector3 to = target - from;
  const Vector3 ahead = Quaternion::Inverse(GetTransform().Rotation()) * to;
  yaw = std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg;
  pitch = 45.0f;
  const ParticleSystem* water = Stream ? Stream->MainParticleSystem.Get() : nullptr;
  if (!water) return false;
  const ParticleSystemSettings& s = water->GetSettings();
  const float v = 0.5f * (s.startSpeedMin + s.startSpeedMax);
  const float g = 9.81f * s.gravityModifier;
  const float d = std::hypot(to.x, to.z);
  if (!(g > 0.0f) || !(d > 0.0f)) return false;
  // The low root of tan(pitch) for a throw at speed v reaching (d, to.y).
  const float root = v * v * v * v - g * (g * d * d + 2.0f * to.y * v * v);
  if (root < 0.0f) return false;
  pitch = std::atan((v * v - std::sqrt(root)) / (g * d)) * Mathf::Rad2Deg;
  return true;
}

void FireHose::Update() {
  const float dt = Time::DeltaTime();
  const bool driving = GameState::For(GetScene()).IsInVehicleMode;
  // Getting in or out ends the spray: the water would jump from the roof to the hands.
  if (driving != wasDriving) IsWaterOn = false;
  wasDriving = driving;
  // Driving off or walking away from the engine turns the water off rather than leaving it to
  // start again on its own later.
  const bool usable = CanUseFromCab() || CanUseOnFoot();
  if (!usable) IsWaterOn = false;
  if (IsStanding()) Refill(dt);

  if (IsWaterOn) Water = std::max(0.0f, Water - FlowLitresPerSecond * dt);
  // An empty tank gives nothing, however often the water is turned on.
  if (IsWaterOn && Water <= 0.0f) {
    IsWaterOn = false;
    RanDry.Invoke();
  }
  const bool flowing = IsWaterOn;
  if (WaterParticleCollisionHandler* stream = Stream.Get()) {
    Vector3 position, direction;
    Nozzle(position, direction);
    stream->GetTransform().SetPositionAndRotation(position, Quaternion::LookRotation(direction));
    // The shove on traffic fades with the distance from whoever holds the water.
    stream->Player = driving ? &GetTransform() : PlayerView.Get();
  }
  SetSpraying(flowing);
}

void FireHose::Refill(float dt) {
  const Vector3 here = GetTransform().Position();
  for (const Ref<Transform>& point : RefillPoints) {
    if (!point || !point->GetGameObject().ActiveInHierarchy()) continue;
    if (Vector3::Distance(here, point->Position()) > RefillRadius) continue;
    Water = std::min(Capacity(), Water + RefillLitresPerSecond * dt);
    return;
  }
}

void FireHose::SetSpraying(bool on) {
  if (on == spraying) return;
  spraying = on;
  if (WaterParticleCollisionHandler* stream = Stream.Get())
    if (ParticleSystem* water = stream->MainParticleSystem.Get()) on ? water->Play() : water->Stop();
  if (AudioSourceComponent* sound = FlowSound.Get()) on ? sound->Source().Play() : sound->Source().Stop();
}

void FireHose::OnDisable() {
  IsWaterOn = false;
  SetSpraying(false);
}

}  // namespace sv
