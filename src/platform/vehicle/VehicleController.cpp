/*
 * Drives a Rigidbody through Bullet's raycast vehicle. FixedUpdate makes sure a Bullet vehicle
 * matches the current body, world and wheels, rebuilding it when one of them changes. When the
 * physics step reaches that vehicle, it calls ApplyInputs, lets Bullet simulate the wheels, then
 * calls ReadWheelStates; LateUpdate poses the wheel models from those states. The input setters
 * only store clamped values, so whatever was written last before the step counts. Bullet's world
 * refers to the vehicle by raw pointer, so every teardown goes through ReleaseVehicle.
 */
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleRaycaster.h"

namespace sv {

namespace {

/// Bullet's raycast vehicle, asking for the inputs when the step reaches it and reporting back once
/// its wheels have been simulated.
class SteppedVehicle final : public btRaycastVehicle {
 public:
  SteppedVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, VehicleRaycaster* raycaster,
                 std::function<void(float)> beforeStep, std::function<void()> afterStep)
      : btRaycastVehicle(tuning, chassis, raycaster),
        raycaster(raycaster),
        beforeStep(std::move(beforeStep)),
        afterStep(std::move(afterStep)) {}

  // The order matters: forces, steering and brakes must be set before Bullet consumes them, and
  // the old hits must go before the new rays are cast, so that hit i belongs to wheel i when
  // afterStep reads them.
  void updateVehicle(btScalar step) override {
    beforeStep(step);
    raycaster->ClearHits();
    btRaycastVehicle::updateVehicle(step);
    afterStep();
  }

 private:
  VehicleRaycaster* raycaster;
  std::function<void(float)> beforeStep;
  std::function<void()> afterStep;
};

/// Tuning from content with impossible values replaced (one log line each), so the simulation never
/// divides by a zero mass or casts a ray of no length.
VehicleSettings Sanitised(VehicleSettings s, const std::string& name) {
  auto fix = [&](float& value, float lowest, float fallback, const char* what) {
    // NaN and infinity fail the finite test, and a value equal to the lowest passes. A drive force
    // of 0 is therefore kept, while a mass of 0 is below 1 and becomes the default.
    if (std::isfinite(value) && value >= lowest) return;
    std::ostringstream line;
    line << "vehicle: " << what << " of '" << name << "' is " << value << "; using " << fallback;
    Log::Warning(line.str());
    value = fallback;
  };
  const VehicleSettings d;
  fix(s.Mass, 1.0f, d.Mass, "mass");
  fix(s.MaxDriveForce, 0.0f, d.MaxDriveForce, "drive force");
  fix(s.MaxDrivePower, 0.0f, d.MaxDrivePower, "drive power");
  fix(s.ForwardSpeedLimit, 0.0f, d.ForwardSpeedLimit, "forward speed limit");
  fix(s.ReverseSpeedLimit, 0.0f, d.ReverseSpeedLimit, "reverse speed limit");
  fix(s.BrakeForce, 0.0f, d.BrakeForce, "brake force");
  fix(s.HandbrakeForce, 0.0f, d.HandbrakeForce, "handbrake force");
  fix(s.MaxSuspensionForce, 1.0f, d.MaxSuspensionForce, "maximum suspension force");
  fix(s.MaxSteerAngle, 0.0f, d.MaxSteerAngle, "steer angle");
  for (WheelSettings& w : s.Wheels) {
    const WheelSettings dw;
    fix(w.Radius, 0.01f, dw.Radius, "wheel radius");
    fix(w.SuspensionRestLength, 0.01f, dw.SuspensionRestLength, "suspension length");
    fix(w.SuspensionStiffness, 0.0f, dw.SuspensionStiffness, "suspension stiffness");
    fix(w.FrictionSlip, 0.0f, dw.FrictionSlip, "tyre friction");
  }
  if (s.Wheels.empty())
    Log::Warning("vehicle: '" + name + "' has no wheels; its body rests on its colliders");
  return s;
}

// Maps an angle into one turn. fmod keeps the sign of its input, hence the correction: 725 gives
// 5, and -90 gives 270.
float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d;
}

}  // namespace

// Everything that lives exactly as long as one Bullet vehicle. The world, dynamics and chassis
// pointers are not owned. The raycaster is declared before the vehicle so that it is destroyed
// after it, since the vehicle keeps a raw pointer to it.
struct VehicleBullet {
  PhysicsWorld* world = nullptr;
  btDiscreteDynamicsWorld* dynamics = nullptr;
  btRigidBody* chassis = nullptr;
  // Centre of mass the wheel mounts were computed from; EnsureVehicle rebuilds when the body's has
  // moved away from it.
  Vector3 comLocal;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<SteppedVehicle> vehicle;
};

VehicleController::VehicleController() {
  settings.Wheels = FourWheels(0.85f, 1.6f, 0.0f);
  forwardSpeedLimit = settings.ForwardSpeedLimit;
  maxDriveForce = settings.MaxDriveForce;
}

VehicleController::~VehicleController() { ReleaseVehicle(); }

// Replaces the tuning as a whole, which also discards limits set through SetForwardSpeedLimit and
// SetMaxDriveForce. Wheel models already assigned to indices that still exist are kept. The Bullet
// vehicle is not touched here: wheelsDirty has it rebuilt at the next FixedUpdate.
void VehicleController::SetSettings(VehicleSettings value) {
  settings = Sanitised(std::move(value), GetGameObject().Name());
  forwardSpeedLimit = std::max(settings.ForwardSpeedLimit, 0.0f);
  maxDriveForce = std::max(settings.MaxDriveForce, 0.0f);
  wheels.assign(settings.Wheels.size(), WheelState{});
  visuals.resize(settings.Wheels.size());
  wheelsDirty = true;
  bodyConfigured = false;
  // Before Awake the body has not been looked up yet; bodyConfigured stays false and EnsureVehicle
  // applies the settings later.
  if (IsAwoken()) ApplySettingsToBody();
}

void VehicleController::SetInputs(const DrivingInputs& inputs) {
  SetSteering(inputs.Steering);
  SetThrottle(inputs.Throttle);
  SetBrake(inputs.Brake);
  SetHandbrake(inputs.Handbrake);
}

void VehicleController::SetSteering(float value) { steering = std::clamp(value, -1.0f, 1.0f); }
void VehicleController::SetThrottle(float value) { throttle = std::clamp(value, -1.0f, 1.0f); }
void VehicleController::SetBrake(float value) { brake = std::clamp(value, 0.0f, 1.0f); }
void VehicleController::SetHandbrake(float value) { handbrake = std::clamp(value, 0.0f, 1.0f); }
// Changes only the live limit, not the settings. When it drops below the current speed,
// ApplyInputs brakes the vehicle down to it.
void VehicleController::SetForwardSpeedLimit(float metresPerSecond) {
  forwardSpeedLimit = std::max(metresPerSecond, 0.0f);
}
void VehicleController::SetMaxDriveForce(float newtons) { maxDriveForce = std::max(newtons, 0.0f); }

// Signed speed along the vehicle's nose: negative in reverse, and without any sideways part. Zero
// when there is no body.
float VehicleController::ForwardSpeed() const {
  const Rigidbody* rb = body.Get();
  if (!rb) return 0.0f;
  return Vector3::Dot(rb->Velocity(), GetTransform().Forward());
}

bool VehicleController::IsAnyWheelGrounded() const {
  return std::any_of(wheels.begin(), wheels.end(), [](const WheelState& w) { return w.IsGrounded; });
}

float VehicleController::MaxSkidAmount() const {
  float most = 0.0f;
  for (const WheelState& w : wheels)
    if (w.IsGrounded) most = std::max(most, w.SkidAmount);
  return most;
}

void VehicleController::SetWheelVisual(int index, Transform* visual) {
  if (index < 0 || index >= WheelCount()) {
    Log::Warning("vehicle: no wheel " + std::to_string(index) + " for a wheel visual on '" +
                 GetGameObject().Name() + "'");
    return;
  }
  Visual& v = visuals[static_cast<size_t>(index)];
  v.transform = visual;
  // Stores the model's rotation relative to the vehicle, so its pose at this call counts as
  // unsteered and unrolled. LateUpdate applies steering and roll on top of it.
  if (visual) v.restRotation = Quaternion::Inverse(GetTransform().Rotation()) * visual->Rotation();
}

void VehicleController::Awake() {
  body = GetGameObject().GetComponent<Rigidbody>();
  wheels.assign(settings.Wheels.size(), WheelState{});
  visuals.resize(settings.Wheels.size());
}

void VehicleController::OnEnable() { wheelsDirty = true; }

void VehicleController::OnDisable() {
  ReleaseVehicle();
  // Clears contact and skid, so a disabled vehicle does not go on reporting its last step.
  for (WheelState& w : wheels) w = WheelState{};
}

void VehicleController::OnDestroy() { ReleaseVehicle(); }

void VehicleController::ApplySettingsToBody() {
  Rigidbody* rb = body.Get();
  if (!rb) return;
  rb->SetMass(settings.Mass);
  // Resetting first makes the offset count from the computed centre; otherwise each further call
  // would add the offset again.
  rb->ResetCenterOfMass();
  const Vector3 computed = rb->CenterOfMass();
  rb->SetCenterOfMass(computed + settings.CenterOfMassOffset);
  bodyConfigured = true;
}

// The vehicle must leave the dynamics world before it is destroyed, or the world would step a
// dangling pointer. Disabling, destroying and rebuilding can all lead here, so a call with nothing
// to release simply returns.
void VehicleController::ReleaseVehicle() {
  if (!bullet) return;
  if (bullet->vehicle && bullet->dynamics) bullet->dynamics->removeVehicle(bullet->vehicle.get());
  bullet.reset();
}

// Returns true when a Bullet vehicle fitting the present body and settings is in the world. It
// runs every fixed step, so the usual path is a few comparisons and an early return.
bool VehicleController::EnsureVehicle() {
  Rigidbody* rb = body.Get();
  if (!rb) {
    body = rb = GetGameObject().GetComponent<Rigidbody>();  // perhaps added after this controller
    if (!rb && !warnedNoBody)
      Log::Warning("vehicle: '" + GetGameObject().Name() + "' has no Rigidbody to drive");
    // Remembers the missing body so the warning appears once, and re-arms it when a body is found.
    warnedNoBody = !rb;
  }
  PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>();
  if (!rb || !world || !rb->IsActiveAndEnabled() || rb->IsKinematic()) {
    // A kinematic chassis has no mass for the suspension to carry.
    ReleaseVehicle();
    return false;
  }
  if (!bodyConfigured) ApplySettingsToBody();
  btRigidBody* chassis = GetBulletBody(*rb);
  // The Rigidbody may have no Bullet body yet, so the lookup is tried again after a sync. If that
  // fails too, the next fixed step starts over.
  if (!chassis) {
    world->SyncTransforms();
    chassis = GetBulletBody(*rb);
    if (!chassis) return false;
  }
  auto& bodies = world->State().bodies;
  auto it = bodies.find(rb);
  const Vector3 com = it != bodies.end() ? it->second->comLocal : Vector3::zero();
  // Wheel mounts are relative to the centre of mass, so a shift of it would leave them misplaced.
  // The squared tolerance of 1e-12 corresponds to a micrometre.
  if (bullet && bullet->chassis == chassis && bullet->world == world && !wheelsDirty &&
      (bullet->comLocal - com).SqrMagnitude() < 1e-12f)
    return true;

  ReleaseVehicle();
  wheelsDirty = false;
  bullet = std::make_unique<VehicleBullet>();
  bullet->world = world;
  bullet->dynamics = GetDynamicsWorld(*world);
  bullet->chassis = chassis;
  bullet->comLocal = com;
  bullet->raycaster =
      std::make_unique<VehicleRaycaster>(*bullet->dynamics, *chassis, world->CollisionMatrix());
  btRaycastVehicle::btVehicleTuning tuning;
  // Both callbacks capture this, which requires that the vehicle never outlives the controller;
  // the destructor releases it.
  bullet->vehicle = std::make_unique<SteppedVehicle>(
      tuning, chassis, bullet->raycaster.get(), [this](float dt) { ApplyInputs(dt); },
      [this] { ReadWheelStates(); });
  // x right, y up, z forward, as everywhere in the game.
  bullet->vehicle->setCoordinateSystem(0, 1, 2);
  for (const WheelSettings& w : settings.Wheels) {
    const btVector3 mount = ToBt(w.Position - com);  // the chassis frame sits at the centre of mass
    btWheelInfo& info = bullet->vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  std::max(w.SuspensionRestLength, 0.01f),
                                                  std::max(w.Radius, 0.01f), tuning, w.IsSteered);
    // Bullet wants the travel in centimetres. It is set to the whole rest length, so a 0.3 m
    // spring gets 30 and may close completely.
    info.m_maxSuspensionTravelCm = std::max(w.SuspensionRestLength, 0.01f) * 100.0f;
    info.m_rollInfluence = settings.RollInfluence;
    info.m_maxSuspensionForce = settings.MaxSuspensionForce;
  }
  wheels.assign(settings.Wheels.size(), WheelState{});
  visuals.resize(settings.Wheels.size());
  // Added only once all wheels exist, since from here on the world's step calls the vehicle.
  bullet->dynamics->addVehicle(bullet->vehicle.get());
  return true;
}

void VehicleController::FixedUpdate() {
  // The inputs themselves are read inside the step, so any FixedUpdate may still write them.
  if (!EnsureVehicle()) return;
  bullet->raycaster->SetLayer(GetGameObject().Layer());
}

// Turns the stored inputs into per-wheel steering, engine force and brake for this step. It is
// called from inside the physics step, just before Bullet's own wheel update, and also advances
// the smoothed steering and revs by dt.
void VehicleController::ApplyInputs(float dt) {
  Rigidbody& rb = *body.Get();
  SteppedVehicle& vehicle = *bullet->vehicle;
  const float v = ForwardSpeed();
  const float speed = std::fabs(v);
  const float mass = std::max(rb.Mass(), 1e-3f);
  const auto count = static_cast<int>(settings.Wheels.size());

  // Steering follows the input at a finite rate, and full lock narrows with speed.
  const float maxSteer = std::max(settings.MaxSteerAngle, 1e-3f);
  // Converts degrees per second into a share of full lock per step. A rate of 60 with a 30 degree
  // lock and a 0.02 s step lets steerPosition move by 0.04.
  const float rate = settings.SteerRate / maxSteer * dt;
  steerPosition += std::clamp(steering - steerPosition, -rate, rate);
  // A HighSpeedSteerSpeed of 0 turns the narrowing off and keeps the full lock at any speed.
  const float speedBlend = settings.HighSpeedSteerSpeed > 0.0f
                               ? std::clamp(speed / settings.HighSpeedSteerSpeed, 0.0f, 1.0f)
                               : 0.0f;
  const float lock = Mathf::Lerp(settings.MaxSteerAngle, settings.HighSpeedSteerAngle, speedBlend);
  const float steerRadians = steerPosition * lock * Mathf::Deg2Rad;

  // Drive force fades out over the last SpeedLimitFade m/s below the limit in either direction.
  const float fade = std::max(settings.SpeedLimitFade, 0.01f);
  // The engine's power caps the force once under way; a lowered drive force (a torn trailer) lowers
  // the power with it.
  float available = maxDriveForce;
  // Force is power divided by speed, and a power of 0 means no cap. With 200 kW and 10 kN the full
  // force holds up to 20 m/s and has halved at 40 m/s. The speed floor of 1 m/s avoids a division
  // by zero at rest.
  if (settings.MaxDrivePower > 0.0f) {
    const float power = settings.MaxDrivePower * maxDriveForce / std::max(settings.MaxDriveForce, 1e-3f);
    available = std::min(available, power / std::max(speed, 1.0f));
  }
  // With a limit of 20 and a fade of 2, full throttle at 19 m/s gives half the available force,
  // and none at 20. In reverse v is negative, so the sum shrinks in the same way. Negative
  // throttle while still rolling forwards clamps to 1 and pushes back with the full available
  // force.
  float drive = 0.0f;
  if (throttle > 0.0f)
    drive = throttle * available * std::clamp((forwardSpeedLimit - v) / fade, 0.0f, 1.0f);
  else if (throttle < 0.0f)
    drive = throttle * available * std::clamp((settings.ReverseSpeedLimit + v) / fade, 0.0f, 1.0f);

  // The settings hold totals for the vehicle, so each force is shared among the wheels that take
  // part in it.
  int driven = 0, braked = 0, handbraked = 0;
  for (const WheelSettings& w : settings.Wheels) {
    driven += w.IsDriven;
    braked += w.HasBrake;
    handbraked += w.HasHandbrake;
  }
  // Beyond a limit (downhill, or after the limit was lowered) a brake pulls the speed back.
  float limiter = 0.0f;
  // The force grows with the excess: 1000 kg at 3 m/s over the limit asks for 6000 N, capped at
  // BrakeForce. Both limits are at least 0, so at most one of the two tests can hold.
  if (v > forwardSpeedLimit) limiter = std::min(settings.BrakeForce, (v - forwardSpeedLimit) * mass * 2.0f);
  if (v < -settings.ReverseSpeedLimit)
    limiter = std::min(settings.BrakeForce, (-settings.ReverseSpeedLimit - v) * mass * 2.0f);
  // A parked vehicle on the handbrake keeps its grip; the rear lets go only once it rolls.
  const float gripLoss = handbrake * std::clamp((speed - 1.0f) / 3.0f, 0.0f, 1.0f);

  for (int i = 0; i < count; ++i) {
    const WheelSettings& w = settings.Wheels[static_cast<size_t>(i)];
    btWheelInfo& info = vehicle.getWheelInfo(i);
    // Bullet multiplies its suspension force by the chassis mass, so dividing here lets the
    // settings be plain spring and damper values: 40000 on a 1000 kg body becomes 40. Written
    // every step, it follows later changes of mass.
    info.m_suspensionStiffness = w.SuspensionStiffness / mass;
    info.m_wheelsDampingCompression = w.DampingCompression / mass;
    info.m_wheelsDampingRelaxation = w.DampingRelaxation / mass;
    info.m_rollInfluence = settings.RollInfluence;
    info.m_maxSuspensionForce = settings.MaxSuspensionForce;
    info.m_frictionSlip =
        w.FrictionSlip * (w.HasHandbrake ? Mathf::Lerp(1.0f, settings.HandbrakeGrip, gripLoss) : 1.0f);
    vehicle.setSteeringValue(w.IsSteered ? steerRadians : 0.0f, i);
    vehicle.applyEngineForce(w.IsDriven && driven > 0 ? drive / static_cast<float>(driven) : 0.0f, i);
    // Rolling resistance acts on every wheel, so a coasting vehicle slows down without any brake
    // input.
    float brakeForce = settings.RollingResistance / static_cast<float>(count);
    if (w.HasBrake && braked > 0)
      brakeForce += (brake * settings.BrakeForce + limiter) / static_cast<float>(braked);
    if (w.HasHandbrake && handbraked > 0)
      brakeForce += handbrake * settings.HandbrakeForce / static_cast<float>(handbraked);
    // Bullet takes the brake as the most impulse the tyre may use to stop rolling in one step.
    vehicle.setBrake(brakeForce * dt, i);
  }

  // Bullet does not move a sleeping body, so a parked vehicle has to be woken when there is input
  // or the steering is still turning. With none of these it is left free to fall asleep.
  const bool wantsMotion = throttle != 0.0f || steering != steerPosition || speed > 0.05f;
  if (wantsMotion && bullet->chassis) bullet->chassis->activate();

  const float speedFraction =
      forwardSpeedLimit > 0.0f ? std::clamp(speed / forwardSpeedLimit, 0.0f, 1.0f) : 0.0f;
  // Revs are made up from speed and throttle: 0.15 at idle, 0.75 at the speed limit without
  // throttle, 1 with both at full.
  const float targetRevs = std::clamp(0.15f + 0.6f * speedFraction + 0.25f * std::fabs(throttle), 0.0f, 1.0f);
  // Limited to 2 per second, so going from idle to full takes about 0.43 s.
  engineRevs += std::clamp(targetRevs - engineRevs, -2.0f * dt, 2.0f * dt);
}

// Copies the results of the wheel simulation that has just run into the public wheel states.
// SteppedVehicle calls it at the end of each vehicle update, so the rays, contacts and skid values
// belong to the same step.
void VehicleController::ReadWheelStates() {
  if (!bullet || !bullet->vehicle) return;
  const SteppedVehicle& vehicle = *bullet->vehicle;
  const btRigidBody& chassis = *bullet->chassis;
  const auto& hits = bullet->raycaster->Hits();
  const int count = vehicle.getNumWheels();
  // Sized by Bullet's wheel count, not the settings', because SetSettings may have changed the
  // list since this vehicle was built.
  wheels.resize(static_cast<size_t>(count));
  const float speed = std::fabs(Vector3::Dot(FromBt(chassis.getLinearVelocity()),
                                             FromBt(chassis.getWorldTransform().getBasis().getColumn(2))));
  for (int i = 0; i < count; ++i) {
    const btWheelInfo& info = vehicle.getWheelInfo(i);
    // New settings written during this step's FixedUpdates apply from the next step.
    const bool hasHandbrake = static_cast<size_t>(i) < settings.Wheels.size() &&
                              settings.Wheels[static_cast<size_t>(i)].HasHandbrake;
    WheelState& s = wheels[static_cast<size_t>(i)];
    s.IsGrounded = info.m_raycastInfo.m_isInContact;
    s.SuspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.SteerAngle = info.m_steering * Mathf::Rad2Deg;
    s.Rotation = WrapDegrees(info.m_rotation * Mathf::Rad2Deg);
    s.GroundCollider = nullptr;
    s.SidewaysSlip = 0.0f;
    s.SkidAmount = 0.0f;
    // An airborne wheel stops here with no collider, slip or skid, while ContactPoint and
    // ContactNormal keep their last values. Check IsGrounded before using them.
    if (!s.IsGrounded) continue;
    const btVector3 point = info.m_raycastInfo.m_contactPointWS;
    s.ContactPoint = FromBt(point);
    s.ContactNormal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    // Hits can be matched to wheels by index only when there is exactly one per wheel; otherwise
    // the collider stays null.
    if (static_cast<int>(hits.size()) == count && hits[static_cast<size_t>(i)].object)
      s.GroundCollider =
          ColliderFromBullet(hits[static_cast<size_t>(i)].object, hits[static_cast<size_t>(i)].childIndex);
    // Velocity is taken at the contact point, not at the centre, so a spinning chassis gives each
    // wheel its own slip. Bullet expects the point relative to the centre of mass.
    btVector3 relative = chassis.getVelocityInLocalPoint(point - chassis.getCenterOfMassPosition());
    if (const auto* ground = static_cast<const btRigidBody*>(info.m_raycastInfo.m_groundObject))
      relative -= ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition());
    const btVector3 right = info.m_worldTransform.getBasis().getColumn(0);
    s.SidewaysSlip = relative.dot(right);
    // Saturated friction, a sideways slide, or a locked handbrake wheel at speed all read as a skid.
    const float saturated = 1.0f - std::clamp(static_cast<float>(info.m_skidInfo), 0.0f, 1.0f);
    // Sideways speed up to 0.6 m/s is ignored and 3.6 m/s counts as a full skid; 2.1 m/s gives
    // 0.5.
    const float sideways = std::clamp((std::fabs(s.SidewaysSlip) - 0.6f) / 3.0f, 0.0f, 1.0f);
    const float locked = hasHandbrake ? handbrake * std::clamp((speed - 1.0f) / 3.0f, 0.0f, 1.0f) : 0.0f;
    // The strongest cause wins. Adding them could exceed 1, which would break the 0 to 1 range.
    s.SkidAmount = std::max({saturated, sideways, locked});
  }
}

void VehicleController::LateUpdate() {
  const Transform& self = GetTransform();
  const Quaternion rotation = self.Rotation();
  // Bounded by all three lists, because the wheel states follow Bullet's count and can differ from
  // the settings until the vehicle is rebuilt.
  for (size_t i = 0; i < visuals.size() && i < settings.Wheels.size() && i < wheels.size(); ++i) {
    Transform* visual = visuals[i].transform.Get();
    if (!visual) continue;
    const WheelSettings& w = settings.Wheels[i];
    const WheelState& s = wheels[i];
    // Without a Bullet vehicle nothing measures the suspension, so the wheel is drawn at its rest
    // length.
    const float length = bullet ? s.SuspensionLength : w.SuspensionRestLength;
    // Rotations apply from right to left: the model's rest pose, roll about the axle, steering
    // about up, then the vehicle. With roll and steering swapped, a steered wheel would roll about
    // the vehicle's side axis and wobble.
    visual->SetPositionAndRotation(self.TransformPoint(w.Position + Vector3::down() * length),
                                   rotation * Quaternion::AngleAxis(s.SteerAngle, Vector3::up()) *
                                       Quaternion::AngleAxis(s.Rotation, Vector3::right()) *
                                       visuals[i].restRotation);
  }
}

}  // namespace sv
