/*
 * Carries a body component's settings, forces and motion requests over to its Bullet body. Most
 * settings are stored here and reported to the world through BodyChanged, which queues the change,
 * while velocities, forces and torques act on the Bullet body at once. The calls that apply those
 * sync the world first, so they reach a body that already reflects queued changes and moved
 * Transforms. Between OnDisable and the next OnEnable the world pointer is null: setters then only
 * store their values, and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"

namespace sv {

namespace {

/// Converts a ForceMode vector into the impulse (N·s) it adds over one fixed step.
btVector3 ToImpulse(Vector3 v, ForceMode mode, float mass) {
  // Worked example with a 0.02 s step and a mass of 2 kg: a Force of 10 gives 0.2 N·s, an
  // Acceleration of 10 gives 0.4 N·s, and a VelocityChange of 3 gives 6 N·s whatever the step
  // length.
  const float dt = Time::FixedDeltaTime();
  switch (mode) {
    case ForceMode::Force: return ToBt(v * dt);
    case ForceMode::Acceleration: return ToBt(v * (dt * mass));
    case ForceMode::Impulse: return ToBt(v);
    case ForceMode::VelocityChange: return ToBt(v * mass);
  }
  return {0, 0, 0};
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (world) world->Unregister(*this);
}

void Rigidbody::OnEnable() {
  world = &PhysicsWorld::For(GetScene());
  world->Register(*this);
}

void Rigidbody::OnDisable() {
  // Clearing the pointer makes a repeated call harmless: OnDestroy and the destructor may both
  // follow, and the body is still unregistered only once.
  if (world) world->Unregister(*this);
  world = nullptr;
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetMass(float kg) {
  // The floor keeps the mass above zero, because Bullet treats a body of zero mass as static.
  mass = std::max(kg, 1e-7f);
  if (world) world->BodyChanged(*this);
}
// Drag is not reported through BodyChanged, so changing it every frame queues no rebuild; the
// step's own sync picks it up.
void Rigidbody::SetDrag(float value) { drag = std::max(value, 0.0f); }
void Rigidbody::SetAngularDrag(float value) { angularDrag = std::max(value, 0.0f); }

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic == value) return;
  isKinematic = value;
  if (world) world->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  if (btRigidBody* r = GetBulletBody(*this)) {
    r->setGravity(value ? world->State().world.getGravity() : btVector3(0, 0, 0));
    // A sleeping body is not integrated, so without the wake-up it would ignore the new gravity.
    r->activate(true);
  }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
  collisionMode = value;
  if (world) world->BodyChanged(*this);
}

void Rigidbody::SetDetectCollisions(bool value) {
  if (detectCollisions == value) return;
  detectCollisions = value;
  if (world) world->BodyChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints = value;
  if (world) world->BodyChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
  SetConstraints(value ? constraints | RigidbodyConstraints::FreezeRotation
                       : static_cast<RigidbodyConstraints>(
                             static_cast<uint32_t>(constraints) &
                             ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation)));
}

Vector3 Rigidbody::CenterOfMass() const {
  if (world) {
    // Collider or body changes may still be queued, and the sync resolves them before the computed
    // centre is read from the body's record.
    world->SyncTransforms();
    auto& bodies = world->State().bodies;
    auto it = bodies.find(const_cast<Rigidbody*>(this));
    if (it != bodies.end()) return it->second->comLocal;
  }
  return customCenterOfMass.value_or(Vector3::zero());
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  customCenterOfMass = local;
  if (world) world->BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass.reset();
  if (world) world->BodyChanged(*this);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  // Only rotation and position are applied; the Transform's scale does not enter here.
  return t.Position() + t.Rotation() * CenterOfMass();
}

Vector3 Rigidbody::Velocity() const {
  if (btRigidBody* r = GetBulletBody(const_cast<Rigidbody&>(*this))) return FromBt(r->getLinearVelocity());
  return storedVelocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  storedVelocity = v;
  if (world) world->SyncTransforms();
  if (btRigidBody* r = GetBulletBody(*this); r && !isKinematic) {
    // The linear factor is zero on frozen axes, so velocity along them is discarded. Setting a
    // zero velocity does not wake a sleeping body.
    r->setLinearVelocity(ToBt(v) * r->getLinearFactor());
    if (v.SqrMagnitude() > 0.0f) r->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  if (btRigidBody* r = GetBulletBody(const_cast<Rigidbody&>(*this))) return FromBt(r->getAngularVelocity());
  return storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  storedAngularVelocity = w;
  if (world) world->SyncTransforms();
  if (btRigidBody* r = GetBulletBody(*this); r && !isKinematic) {
    r->setAngularVelocity(ToBt(w) * r->getAngularFactor());
    if (w.SqrMagnitude() > 0.0f) r->activate(true);
  }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (btRigidBody* r = GetBulletBody(const_cast<Rigidbody&>(*this)))
    return FromBt(r->getVelocityInLocalPoint(ToBt(worldPoint) - r->getCenterOfMassPosition()));
  return storedVelocity;
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic || !world) return;
  world->SyncTransforms();
  if (btRigidBody* r = GetBulletBody(*this)) {
    // The force becomes an impulse straight away instead of accumulating until the step, so
    // Velocity() already includes it after this call. With a 0.02 s step, 10 N on 2 kg adds 0.1
    // m/s.
    r->applyCentralImpulse(ToImpulse(force, mode, mass));
    r->activate(true);
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (isKinematic || !world) return;
  world->SyncTransforms();
  if (btRigidBody* r = GetBulletBody(*this)) {
    // The second argument is the lever arm from the centre of mass; a zero arm adds no spin.
    r->applyImpulse(ToImpulse(force, mode, mass), ToBt(position) - r->getCenterOfMassPosition());
    r->activate(true);
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic || !world) return;
  world->SyncTransforms();
  btRigidBody* r = GetBulletBody(*this);
  if (!r) return;
  const float dt = Time::FixedDeltaTime();
  btVector3 impulse = ToBt(torque);
  if (mode == ForceMode::Force) impulse *= dt;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Angular acceleration or velocity change: scale by the inertia instead of the mass.
    btVector3 dw = ToBt(torque) * (mode == ForceMode::Acceleration ? dt : 1.0f);
    // These two modes add to the angular velocity directly, so the inertia tensor plays no part;
    // the factor masks out frozen axes.
    r->setAngularVelocity(r->getAngularVelocity() + dw * r->getAngularFactor());
  } else {
    // Force, already multiplied by the step, and Impulse, taken as given, go through the inverse
    // inertia tensor here.
    r->applyTorqueImpulse(impulse);
  }
  r->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vector3 centre = WorldCenterOfMass();
  const float distance = Vector3::Distance(centre, position);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (distance > radius) return;
    // With radius 10 and distance 4 the scale is 0.6, so a force of 500 pushes with 300. The
    // distance is measured to the real position; the upwards modifier bends only the direction.
    scale = 1.0f - distance / radius;
  }
  Vector3 dir = centre - (position - Vector3::up() * upwardsModifier);
  // A centre that practically coincides with the lowered point has no usable direction, so the
  // push goes straight up.
  dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::up();
  AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
  // Only recorded here and carried out by the next step; a second call before then replaces the
  // target.
  pendingPosition = position;
  if (world) world->MoveRequested(*this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  pendingRotation = rotation.Normalized();
  if (world) world->MoveRequested(*this);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* r = GetBulletBody(const_cast<Rigidbody&>(*this));
  return r && r->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (btRigidBody* r = GetBulletBody(*this); r && !isKinematic) {
    // Velocities are cleared first so that the body does not resume its old motion when it is
    // woken.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* r = GetBulletBody(*this)) r->activate(true);
}

}  // namespace sv
