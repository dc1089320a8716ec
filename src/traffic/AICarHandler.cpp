/*
 * Carries one traffic car from driving on the road, through being knocked loose by a collision, to
 * burning and exploding. Setup must run first, because it supplies the body, the runtime and the
 * id by which the car's record is found. TrafficAIUpdate works out the inputs and
 * TrafficAIFixedUpdate hands them to the wheel controller; the two share Inputs and Config. A
 * collision can clear the record's isOnRoad flag, after which the fleeing mode builds a path and
 * steers along it. UpdateVehicleStatus turns VehicleHealth into smoke, fire and the explosion, and
 * ResetVehicle undoes that damage.
 */
#include "traffic/AICarHandler.h"

#include <cmath>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AICarSteering.h"
#include "traffic/FleePathBuilder.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {
namespace {

// Miles per hour in one metre per second.
constexpr float kMilesPerHour = 2.23694f;

}  // namespace

// The runtime and id are stored before SelfVehicleData is called further down, since it finds the
// record through them. The wheels' resting angles are taken here, before any steering turns them,
// because UpdateVehicle adds the steering angle to them.
void AICarHandler::Setup(Rigidbody* NewRigidbody, TrafficLaneManagerRuntime* owner, int id, bool isPolice) {
  selfTransform = &GetTransform();
  SelfRigidbody = NewRigidbody;
  runtime = owner;
  vehicleId = id;
  SetWheelCollidersActive(false);
  TimeSinceLastImpact = 0.0f;
  Config.FrontWheelsInitalRotations.clear();
  for (size_t i = 0; i < Config.FrontWheels.size() && i < Config.WheelTransforms.size(); ++i)
    if (Transform* wheel = Config.WheelTransforms[i].Get())
      Config.FrontWheelsInitalRotations.push_back(wheel->LocalEulerAngles());
  // Config.CenterOfMass is an offset added to the body's current centre, not a replacement for it;
  // zero leaves the centre alone.
  if (NewRigidbody && Config.CenterOfMass.SqrMagnitude() > 0.0f)
    NewRigidbody->SetCenterOfMass(NewRigidbody->CenterOfMass() + Config.CenterOfMass);
  // Kept so that ResetVehicle can put the original material back after the burnt one.
  if (MeshRenderer* body = VehicleBodyRenderer.Get()) VehicleBodyMaterials = {body->GetMaterial()};
  // One slot per ray of UpdateRaycasts; -1 means that the ray met nothing.
  if (raycastHitDistance.empty()) raycastHitDistance.assign(static_cast<size_t>(std::max(totalRaycasts, 0)), -1.0f);
  EngineAudioSet = static_cast<bool>(EngineAudioSource);
  EngineTransmissionSet = static_cast<bool>(EngineTransmission);
  const VehicleTrafficData* record = SelfVehicleData();
  const float maxSpeed = owner ? owner->settings.vehicleMaxSpeed : 0.0f;
  // Scales the record's speed so that the configured maximum gives 30; half of it gives 15. A
  // maximum of 0 gives 0 instead of a division by zero.
  Inputs.Speed = record && maxSpeed != 0.0f ? record->speedPercent / maxSpeed * 30.0f : 0.0f;
  isPoliceVehicle = isPolice;
  UpdateVehicleStatus();
}

void AICarHandler::OnDestroy() {
  if (TrafficLaneManagerRuntime* owner = runtime.Get()) owner->ForgetCarObject(vehicleId);
}

// Null when the runtime is gone or the id is out of range, so callers check it. The pointer leads
// into the runtime's own list, which is why it is fetched anew for each use instead of being
// stored.
VehicleTrafficData* AICarHandler::SelfVehicleData() const {
  TrafficLaneManagerRuntime* owner = runtime.Get();
  if (!owner || vehicleId < 0 || vehicleId >= static_cast<int>(owner->vehicleObjects.size())) return nullptr;
  return &owner->vehicleObjects[static_cast<size_t>(vehicleId)];
}

// The wheel controller is added on the first activation only, so a car that stays on the road does
// without one. Later calls just switch it on or off, and a call that asks for the current state
// returns at once.
void AICarHandler::SetWheelCollidersActive(bool WantActive) {
  if (WantActive == CacheIsWheelColliderActive) return;
  if (WantActive && !WheelController) {
    auto* wheels = GetGameObject().AddComponent<VehicleController>();
    wheels->SetSettings(WheelSettings);
    WheelController = wheels;
  }
  if (VehicleController* wheels = WheelController.Get()) wheels->SetEnabled(WantActive);
  CacheIsWheelColliderActive = WantActive;
}

// Leaves the car held by brake and handbrake, not rolling free.
void AICarHandler::ZeroInputs() {
  Inputs.InputNitro = 0.0f;
  Inputs.WantedRPM = 0.0f;
  Inputs.InputAcceleration = 0.0f;
  Inputs.InputHorizontal = 0.0f;
  Inputs.InputVertical = 0.0f;
  Inputs.Speed = 0.0f;
  Inputs.SpeedPercent = 0.0f;
  Inputs.IsHandbrakeActive = true;
  Inputs.InputBrake = 1.0f;
}

// A car on the road gets only the speed check and returns early; burning and fleeing belong to
// cars that have left it. A destroyed car has its inputs zeroed again on each call.
void AICarHandler::TrafficAIUpdate() {
  TrafficLaneManagerRuntime* owner = runtime.Get();
  VehicleTrafficData* record = SelfVehicleData();
  if (!owner || !record) return;
  if (IsDestroyed) {
    ZeroInputs();
    SetEngineAudio(false);
    return;
  }
  const float dt = Time::DeltaTime();
  // Advances only here, so the 0.1 s pause between impacts in OnCollisionEnter depends on this
  // method being called.
  TimeSinceLastImpact += dt;
  if (record->isOnRoad && isANPRGenerated && isANPRActive) {
    const float maxSpeed = owner->settings.vehicleMaxSpeed;
    Inputs.Speed = maxSpeed != 0.0f ? record->speedPercent / maxSpeed * 30.0f : 0.0f;
    // The first reading of 35 or more only sets the flag; from the next call on speedingSpeed
    // holds the highest rounded speed. Readings of 35, 41 and 38 leave 41. Police cars are never
    // flagged.
    if (!hasBeenSeenSpeeding) {
      speedingSpeed = 0;
      hasBeenSeenSpeeding = !isPoliceVehicle && Inputs.Speed >= 35.0f;
    } else {
      speedingSpeed = std::max(speedingSpeed, Mathf::RoundToInt(Inputs.Speed));
    }
  }
  if (record->isOnRoad) return;
  if (VehicleHealth <= 0.0f) {
    // A burning car explodes 10 s after its health reached 0.
    VehicleHealth -= dt / 20.0f;
    UpdateVehicleStatus();
  }
  // The inputs come first because UpdateVehicle turns them into torque and brake. The ray is cast
  // last, so steering works with distances from earlier calls.
  if (owner->settings.trafficActionWhenHit == ActionWhenHit::FleeFromPlayer) {
    UpdateAIInputs();
    UpdateVehicle();
    UpdateRaycasts();
  }
}

void AICarHandler::TrafficAIFixedUpdate() {
  TrafficLaneManagerRuntime* owner = runtime.Get();
  if (!owner || owner->settings.trafficActionWhenHit != ActionWhenHit::FleeFromPlayer) return;
  UpdateFrontWheels();
  UpdateRearWheels();
}

// The two kinds scale differently: an impact of 7.5 gives the small sound at 0.5, and 20 gives the
// big one, also at 0.5. The big sound reaches its limit of 2 at an impact of 80.
AICarHandler::HitSound AICarHandler::HitSoundFor(float impact) {
  if (impact >= 20.0f) return {true, Mathf::Clamp(impact / 40.0f, 0.3f, 2.0f)};
  return {false, Mathf::Clamp(impact / 15.0f, 0.3f, 1.0f)};
}

// Ignores contacts within 0.1 s of the last one, so a scraping car does not spark, sound and lose
// health at each touch. Setup zeroes the timer too, so a new car ignores its first 0.1 s.
void AICarHandler::OnCollisionEnter(const Collision& collision) {
  if (IsDestroyed || TimeSinceLastImpact < 0.1f) return;
  TimeSinceLastImpact = 0.0f;
  TrafficLaneManagerRuntime* owner = runtime.Get();
  if (!owner || collision.contacts.empty()) return;
  const ContactPoint& contact = collision.contacts[0];
  // Only the part of the relative velocity along the contact normal counts, so a glancing touch is
  // weaker than a head-on one at the same speed.
  const float impact = Vector3::Dot(contact.normal, collision.relativeVelocity);
  if (impact >= 7.5f) owner->DoSpark(contact.point);
  if (AudioSourceComponent* source = owner->hitSource.Get()) {
    const HitSound sound = HitSoundFor(impact);
    source->Source().PlayOneShot(sound.Big ? owner->bigHitSound : owner->smallHitSound, sound.Volume);
    source->Source().SetPitch(Random::Range(0.9f, 1.1f));
    source->GetTransform().SetPosition(contact.point);
  }
  // playerLayer is a bit mask: an object on layer 8 matches when bit 8 is set. The `& 31` keeps
  // the shift within 32 bits.
  const bool byPlayer =
      collision.gameObject && (owner->settings.playerLayer & (1u << (collision.gameObject->Layer() & 31))) != 0;
  if (byPlayer) {
    // An impact of 25 takes 0.25, which brings a whole car to 0.75, where smoke begins. Hits by
    // anything else cost no health.
    VehicleHealth -= impact / 100.0f;
    UpdateVehicleStatus();
  }
  if (const VehicleTrafficData* record = SelfVehicleData(); record && record->isOnRoad) DetachVehicleFromRails(byPlayer);
  if (byPlayer) owner->TrafficCarHitByPlayer.Invoke();
}

// Hands the car over to the physics simulation according to the configured action. Does nothing
// for a destroyed car, which is why OnVehicleDestroyed calls it before setting IsDestroyed.
void AICarHandler::DetachVehicleFromRails(bool /*wasPlayer*/) {
  if (IsDestroyed) return;
  TrafficLaneManagerRuntime* owner = runtime.Get();
  VehicleTrafficData* record = SelfVehicleData();
  Rigidbody* body = SelfRigidbody.Get();
  if (!owner || !record || !body) return;
  switch (owner->settings.trafficActionWhenHit) {
    case ActionWhenHit::NothingIgnoreCollisions: break;
    case ActionWhenHit::StopBecomePhysical:
      SetWheelCollidersActive(true);
      record->isOnRoad = false;
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
      body->SetInterpolation(RigidbodyInterpolation::Interpolate);
      break;
    case ActionWhenHit::FleeFromPlayer:
      SetWheelCollidersActive(true);
      record->isOnRoad = false;
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
      // The routine is started only on an active object; a car detached while inactive gets no
      // flee path from here.
      if (GetGameObject().ActiveInHierarchy()) StartRoutine("Flee", FleeRoutine());
      break;
    default: Log::Error("This TrafficLaneManager action when hit does is not setup on how to handle a collision!");
  }
  // Set after the switch, once the body is no longer kinematic, so a loosened car carries on along
  // its heading instead of starting from rest.
  body->SetVelocity(GetTransform().Forward() * Inputs.Speed);
}

Routine AICarHandler::FleeRoutine() {
  co_await WaitForSeconds(2.0);
  // Checked again after the wait, because the car may have been put back on the road or lost its
  // record in those 2 s.
  if (const VehicleTrafficData* record = SelfVehicleData(); record && !record->isOnRoad) GenerateFleePath();
}

// hasPathGenerated is set even when no path was built. An empty path then counts as reached in the
// next UpdateAIInputs, and the call after that tries again, so a failed build is repeated rather
// than leaving the car without a goal.
bool AICarHandler::GenerateFleePath() {
  TrafficLaneManagerRuntime* owner = runtime.Get();
  PathData.generatedPath.clear();
  bool built = false;
  if (owner)
    built = FleePathBuilder::Build(owner->roadNavMesh, owner->roadOnlyNavMeshQueryFilter, owner->settings,
                                   GetTransform().Position(), GetTransform().Forward(), PathData.generatedPath);
  PathData.cachedPathLength = static_cast<int32_t>(PathData.generatedPath.size());
  PathData.curPointId = 0;
  PathData.hasReachedDestination = false;
  PathData.hasPathGenerated = true;
  return built;
}

// The effect is a child of the car and moves with it. With `placed` it takes over
// ParticleTransform's local pose, otherwise it sits at the car's origin. A name without an entry
// in effectLooks gives an object with no particle system, so callers check for one.
GameObject* AICarHandler::MakeEffect(const std::string& name, bool placed) {
  GameObject* effect = GetScene().CreateGameObject(name, &GetTransform());
  if (const Transform* at = ParticleTransform.Get(); placed && at) {
    effect->GetTransform().SetLocalPosition(at->LocalPosition());
    effect->GetTransform().SetLocalRotation(at->LocalRotation());
    effect->GetTransform().SetLocalScale(at->LocalScale());
  }
  if (const TrafficLaneManagerRuntime* owner = runtime.Get())
    if (auto look = owner->effectLooks.find(name); look != owner->effectLooks.end())
      effect->AddComponent<ParticleSystem>(look->second);
  return effect;
}

// The stages build on each other and are not exclusive: smoke from 0.75 down, fire from 0,
// explosion from -0.5. One heavy blow can pass through all three in a single call. A stage whose
// template name is empty is skipped, and without an explosion template this method does not
// destroy the car.
void AICarHandler::UpdateVehicleStatus() {
  if (IsDestroyed) return;
  TrafficLaneManagerRuntime* owner = runtime.Get();
  if (!owner) return;
  if (!owner->smokeParticlesTemplate.empty() && VehicleHealth <= 0.75f) {
    if (!SmokeParticles) SmokeParticles = MakeEffect(owner->smokeParticlesTemplate, true);
    // Smoke thickens and darkens with damage: at health 0.5 the rate is 1 and the grey 0.75. The
    // grey stops at 0.5 once health reaches 0, while the rate goes on rising.
    SmokeEmissionRate = (1.0f - VehicleHealth) * 2.0f;
    const float grey = 1.0f - 0.5f * Mathf::Clamp01(1.0f - VehicleHealth);
    SmokeStartColor = Color(grey, grey, grey, 1.0f);
    if (ParticleSystem* smoke = SmokeParticles ? SmokeParticles->GetComponent<ParticleSystem>() : nullptr)
      smoke->SetRateMultiplier(SmokeEmissionRate);
  }
  if (!owner->fireParticlesTemplate.empty() && VehicleHealth <= 0.0f) {
    if (!FireParticles) FireParticles = MakeEffect(owner->fireParticlesTemplate, true);
    if (AudioSourceComponent* burning = BurningAudioSource.Get()) {
      burning->SetEnabled(true);
      burning->Source().SetEnabled(true);
      if (!burning->Source().IsPlaying()) burning->Source().Play();
      burning->Source().SetVolume(1.0f - VehicleHealth);
    }
    // Divided by 5 again below, so the multiplier is 1 when the fire starts at health 0 and 1.5 at
    // -0.5.
    FireEmissionRate = (1.0f - VehicleHealth) * 5.0f;
    if (ParticleSystem* fire = FireParticles ? FireParticles->GetComponent<ParticleSystem>() : nullptr)
      fire->SetRateMultiplier(FireEmissionRate / 5.0f);
  }
  if (!owner->explosionParticlesTemplate.empty() && VehicleHealth <= -0.5f) {
    if (!Explosion) {
      Explosion = MakeEffect(owner->explosionParticlesTemplate, false);
      if (ParticleSystem* blast = Explosion->GetComponent<ParticleSystem>()) blast->Emit(60);
    }
    // Sets IsDestroyed, so later calls return at the top and the blast happens once until
    // ResetVehicle.
    OnVehicleDestroyed();
  }
}

// The burnt material is applied only if Setup saved the original, so there is something to
// restore.
void AICarHandler::OnVehicleDestroyed() {
  if (const VehicleTrafficData* record = SelfVehicleData(); record && record->isOnRoad) DetachVehicleFromRails(false);
  IsDestroyed = true;
  ZeroInputs();
  SetEngineAudio(false);
  TrafficLaneManagerRuntime* owner = runtime.Get();
  if (MeshRenderer* body = VehicleBodyRenderer.Get(); body && !VehicleBodyMaterials.empty() && owner)
    body->SetMaterial(owner->burntMaterial);
}

// Must read IsDestroyed before clearing it, since only a destroyed car wears the burnt material.
// Position, inputs, wheel controller and the record's isOnRoad flag are left as they are.
void AICarHandler::ResetVehicle() {
  if (MeshRenderer* body = VehicleBodyRenderer.Get(); IsDestroyed && body && !VehicleBodyMaterials.empty())
    body->SetMaterial(VehicleBodyMaterials[0]);
  VehicleHealth = 1.0f;
  IsDestroyed = false;
  // Clearing the references lets UpdateVehicleStatus make new effects when the car is damaged
  // again.
  for (Ref<GameObject>* effect : {&SmokeParticles, &FireParticles, &Explosion}) {
    if (GameObject* go = effect->Get()) Destroy(go);
    effect->Reset();
  }
  SmokeEmissionRate = FireEmissionRate = 0.0f;
  // The fire is out: its crackle goes with it.
  if (AudioSourceComponent* burning = BurningAudioSource.Get()) burning->Source().Stop();
}

// The amount is in hundredths of full health: 30 takes 0.3. A destroyed car still loses health but
// shows nothing more.
void AICarHandler::DamageVehicle(float DamageAmount) {
  VehicleHealth -= DamageAmount / 100.0f;
  UpdateVehicleStatus();
}

// UpdateVehicle passes the speed divided by 50, so 25 mph lands halfway between minimum and
// maximum, and reversing sounds like standing still.
void AICarHandler::UpdateEngineAudio(float SpeedPercent) {
  const float p = Mathf::Clamp01(SpeedPercent);
  if (AudioSourceComponent* engine = EngineAudioSource.Get(); EngineAudioSet && engine) {
    engine->Source().SetPitch(Mathf::Lerp(MinEnginePitch, MaxEnginePitch, p));
    engine->Source().SetVolume(Mathf::Lerp(MinEngineVolume, MaxEngineVolume, p));
  }
  if (AudioSourceComponent* gears = EngineTransmission.Get(); EngineTransmissionSet && gears) {
    gears->Source().SetPitch(Mathf::Lerp(MinTransmissionPitch, MaxTransmissionPitch, p));
    gears->Source().SetVolume(Mathf::Lerp(MinTransmissionVolume, MaxTransmissionVolume, p));
  }
}

// Starts or stops the engine source only, enabling it before Play and stopping it before it is
// disabled. SetEngineAudio instead switches engine and transmission together and leaves playback
// alone.
void AICarHandler::SetEngineAudioState(bool WantActive) {
  AudioSourceComponent* engine = EngineAudioSource.Get();
  if (!engine) return;
  if (WantActive) {
    engine->Source().SetEnabled(true);
    if (!engine->Source().IsPlaying()) engine->Source().Play();
  } else {
    engine->Source().Stop();
    engine->Source().SetEnabled(false);
  }
}

void AICarHandler::SetEngineAudio(bool WantActive) {
  if (AudioSourceComponent* engine = EngineAudioSource.Get()) engine->Source().SetEnabled(WantActive);
  if (AudioSourceComponent* gears = EngineTransmission.Get()) gears->Source().SetEnabled(WantActive);
}

// Steers towards the current waypoint and moves on by at most one waypoint per call. With three
// points, reaching the last makes curPointId 3, which marks the destination as reached; the next
// call builds a new path from where the car stands.
void AICarHandler::UpdateAIInputs() {
  if (!PathData.hasPathGenerated || !SelfRigidbody || IsDestroyed) return;
  if (PathData.hasReachedDestination) {
    GenerateFleePath();
    return;
  }
  const int cur = PathData.curPointId;
  if (cur >= 0 && cur < PathData.cachedPathLength) {
    const float distance = AICarSteering::AIInputCalculation(
        Inputs, GetTransform().Position(), GetTransform().Forward(), PathData.generatedPath[static_cast<size_t>(cur)],
        raycastHitDistance, raycastMaxDistance, Config.MaxSpeed, Time::DeltaTime());
    if (distance <= DistanceToReachWaypoint) ++PathData.curPointId;
  }
  if (PathData.curPointId >= PathData.cachedPathLength) PathData.hasReachedDestination = true;
}

// Casts one ray per call in rotation, which spreads the cost, so a full picture takes as many
// calls as there are rays. With 5 rays over 90 degrees they point at -45, -22.5, 0, 22.5 and 45; a
// single ray points straight ahead.
void AICarHandler::UpdateRaycasts() {
  TrafficLaneManagerRuntime* owner = runtime.Get();
  const int n = static_cast<int>(raycastHitDistance.size());
  if (!owner || n == 0) return;
  curRaycastId %= n;
  const float angle = n > 1 ? visionAngle / static_cast<float>(n - 1) * static_cast<float>(curRaycastId) - visionAngle / 2.0f
                            : 0.0f;
  const Vector3 direction = Quaternion::AngleAxis(angle, Vector3::up()) * GetTransform().Forward();
  RaycastHit hit;
  raycastHitDistance[static_cast<size_t>(curRaycastId)] =
      Physics::SphereCast(GetTransform().Position(), 1.0f, direction, &hit, raycastMaxDistance, owner->settings.obstacleLayer)
          ? hit.distance
          : -1.0f;
  curRaycastId = (curRaycastId + 1) % n;
}

// Measures the speed, turns the wheel models and works out brake, torque and drag from the inputs
// that UpdateAIInputs has just set. UpdateFrontWheels and UpdateRearWheels pass the results to the
// wheel controller.
void AICarHandler::UpdateVehicle() {
  Rigidbody* body = SelfRigidbody.Get();
  if (!body) return;
  const float dt = Time::DeltaTime();
  Transform& self = GetTransform();
  // Local z is forward, so reversing gives a negative speed; 10 m/s ahead gives about 22.4.
  Inputs.Speed = self.InverseTransformDirection(body->Velocity()).z * kMilesPerHour;
  if (!IsDestroyed) {
    if (body->Constraints() == RigidbodyConstraints::FreezeRotationZ) {
      Vector3 euler = self.LocalEulerAngles();
      euler.z = 0.0f;
      self.SetLocalEulerAngles(euler);
    }
    UpdateEngineAudio(Inputs.Speed / 50.0f);
  }
  for (size_t i = 0; i < Config.WheelTransforms.size(); ++i) {
    Transform* wheel = Config.WheelTransforms[i].Get();
    if (!wheel) continue;
    wheel->Rotate({Inputs.Speed * 70.0f * dt, 0.0f, 0.0f}, Space::Self);
    // The first wheel steers, and the second as well when there are more than two, so a model with
    // two wheels turns only its first.
    const bool steered = i == 0 || (i == 1 && Config.WheelTransforms.size() > 2);
    if (!steered || i >= Config.FrontWheelsInitalRotations.size()) continue;
    const Vector3 now = wheel->LocalEulerAngles();
    const Quaternion target =
        Quaternion::Euler(now.x, Config.FrontWheelsInitalRotations[i].y + Inputs.InputHorizontal * Config.MaxSteer, 0.0f);
    wheel->SetLocalRotation(Quaternion::Lerp(wheel->LocalRotation(), target, dt * 5.0f));
  }
  // Above 30 mph the handbrake needs an acceleration of exactly -1; at lower speeds it is
  // released.
  if (Inputs.Speed > 30.0f) {
    Inputs.IsHandbrakeActive = Inputs.InputAcceleration == -1.0f;
    Inputs.InputBrake = Inputs.IsHandbrakeActive ? 1.0f : 0.0f;
  } else {
    Inputs.IsHandbrakeActive = false;
    Inputs.InputBrake = 0.0f;
  }
  const float acc = Inputs.InputAcceleration;
  // Torque builds up over calls: full acceleration from rest gives 0.1, then 0.19, then 0.271 of
  // ForceAmount. Letting go or changing direction drops it to 0, so the old direction does not
  // linger.
  if (acc != 0.0f && (Inputs.WantedRPM == 0.0f || (acc > 0.0f) == (Inputs.WantedRPM > 0.0f))) {
    Inputs.WantedRPM = acc * Config.ForceAmount * 0.1f + Inputs.WantedRPM * 0.9f;
  } else {
    Inputs.WantedRPM = 0.0f;
  }
  // Accelerating against the direction of travel brakes fully first. The margin of 1 mph on each
  // side keeps a nearly stopped car from braking against itself.
  if ((Inputs.Speed > 1.0f && acc < 0.0f) || (Inputs.Speed < -1.0f && acc > 0.0f)) {
    Inputs.InputBrake = 1.0f;
    Config.Slip = 0.35f;
  }
  Inputs.RPMPercent = Mathf::Clamp01(Inputs.WantedRPM / Config.ForceAmount);
  Inputs.SpeedPercent = Mathf::Clamp01(Inputs.Speed / Config.MaxSpeed);
  body->SetDrag(Config.Drag * Config.RigidbodyDrag);
  // Brings a changed drag factor back to 1 gradually: from 3, a 0.02 s frame leaves 2.96.
  Config.Drag = Mathf::Lerp(Config.Drag, 1.0f, Mathf::Clamp01(dt));
  if (Config.FrontWheels.size() >= 2 && Config.RearWheels.size() >= 2) AntiRoll();
}

// Resists body roll on each axle. With the left spring at 0.8 of its rest length and the right at
// 0.5, the force is 30: down on the left, where the spring is longer, and up on the right. Needs
// at least two wheel indices per axle, which UpdateVehicle checks before calling.
void AICarHandler::AntiRoll() {
  VehicleController* wheels = WheelController.Get();
  Rigidbody* body = SelfRigidbody.Get();
  if (!wheels || !body) return;
  const std::vector<int>* pairs[2] = {&Config.FrontWheels, &Config.RearWheels};
  for (int p = 0; p < 2; ++p) {
    const int a = (*pairs[p])[0], b = (*pairs[p])[1];
    if (a >= wheels->WheelCount() || b >= wheels->WheelCount()) continue;
    const WheelState& left = wheels->Wheel(a);
    const WheelState& right = wheels->Wheel(b);
    if (!left.IsGrounded && !right.IsGrounded) continue;
    const auto& settings = wheels->Settings().Wheels;
    float& travelLeft = antiRollTravel[p * 2];
    float& travelRight = antiRollTravel[p * 2 + 1];
    // A wheel in the air keeps its last measured travel, and only wheels on the ground receive a
    // force, since the contact point belongs to them.
    if (left.IsGrounded) travelLeft = left.SuspensionLength / settings[static_cast<size_t>(a)].SuspensionRestLength;
    if (right.IsGrounded) travelRight = right.SuspensionLength / settings[static_cast<size_t>(b)].SuspensionRestLength;
    const float force = (travelLeft - travelRight) * 100.0f;
    const Vector3 up = GetTransform().Up();
    if (left.IsGrounded) body->AddForceAtPosition(up * -force, left.ContactPoint);
    if (right.IsGrounded) body->AddForceAtPosition(up * force, right.ContactPoint);
  }
}

void AICarHandler::UpdateFrontWheels() {
  VehicleController* wheels = WheelController.Get();
  // No controller exists until the car is first detached, so this does nothing for a car still on
  // the road; the same holds in UpdateRearWheels.
  if (!wheels) return;
  const float dt = Time::DeltaTime();
  const float limit = Config.SpeedPercentLimitSteer;
  const float factor =
      Mathf::Clamp((Inputs.SpeedPercent - limit) / (1.0f - limit) - 1.0f, Config.MaxSteerLimit, 1.0f);
  const float target = Inputs.InputHorizontal * Config.MaxSteer * factor;
  // Turns by at most 50 degrees per second, so going from 0 to 20 degrees takes 0.4 s.
  steerAngle = Mathf::MoveTowardsAngle(steerAngle, target, 50.0f * dt);
  const float maxAngle = wheels->Settings().MaxSteerAngle;
  // The controller is given a share of its own largest angle: 15 of 30 degrees is 0.5.
  wheels->SetSteering(maxAngle > 0.0f ? steerAngle / maxAngle : 0.0f);
  wheels->SetHandbrake(Inputs.IsHandbrakeActive ? 1.0f : 0.0f);
}

// The throttle uses the torque from before braking, but WantedRPM itself is cut once per rear
// wheel, and UpdateVehicle builds on what remains: a full brake makes the build-up start from 0.
void AICarHandler::UpdateRearWheels() {
  VehicleController* wheels = WheelController.Get();
  if (!wheels) return;
  // The controller drives its wheels together: it takes the first rear wheel's torque as the throttle.
  float torque = Inputs.WantedRPM;
  for (size_t i = 0; i < Config.RearWheels.size(); ++i) {
    if (i == 0) torque = Inputs.WantedRPM;
    if (!IsDestroyed) Inputs.WantedRPM *= 1.0f - Inputs.InputBrake;
    if (Inputs.IsHandbrakeActive) {
      Config.Slip = Mathf::Lerp(Config.Slip, 3.0f, Mathf::Clamp01(Inputs.InputAcceleration * 0.9f));
    } else {
      Config.Slip = Mathf::Lerp(Config.Slip, 1.0f, Inputs.Speed > 1.0f ? 0.002f : 0.02f);
    }
  }
  // Scaled by ForceAmount into -1 to 1, with negative values for reverse; a ForceAmount of 0 gives
  // no throttle.
  wheels->SetThrottle(Config.ForceAmount > 0.0f ? Mathf::Clamp(torque / Config.ForceAmount, -1.0f, 1.0f) : 0.0f);
  wheels->SetBrake(Inputs.InputBrake);
}

}  // namespace sv
