#pragma once
// A simulated body. It moves its object (and the colliders below it) every physics step; game code
// may move the object's Transform between steps, which teleports the body there. Velocities are in
// world space: m/s and rad/s. Setters take effect at the next step or query.

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace sv {

class PhysicsWorld;

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  /// Kilograms, at least 1e-7 (default 1).
  float Mass() const { return mass; }
  void SetMass(float kg);
  /// Linear drag: each step the velocity is multiplied by 1 / (1 + drag × step). Default 0.
  float Drag() const { return drag; }
  void SetDrag(float value);
  /// The same rule for the angular velocity. Default 0.05.
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  /// A kinematic body is moved only by game code (Transform or MovePosition) and pushes dynamic
  /// bodies without being pushed back.
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  /// Stored for the renderer's smoothing; the simulated pose is written at step rate.
  RigidbodyInterpolation Interpolation() const { return interpolation; }
  void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }
  CollisionDetectionMode GetCollisionDetectionMode() const { return collisionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode value);
  /// With false the body keeps moving under forces but touches nothing.
  bool DetectCollisions() const { return detectCollisions; }
  void SetDetectCollisions(bool value);
  RigidbodyConstraints Constraints() const { return constraints; }
  void SetConstraints(RigidbodyConstraints value);
  bool FreezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool value);

  /// Object-local centre of mass; computed from the colliders until set.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(Vector3 local);
  /// Back to the value computed from the colliders.
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 metresPerSecond);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  /// Velocity of the body at a world point (m/s).
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  /// The body's pose (its object's pose as of the last step or teleport).
  Vector3 Position() const;
  Quaternion Rotation() const;

  /// Forces are in world space, applied at the centre of mass.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// `force` in the object's local axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Applied at a world point, which adds the matching torque.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: `force` at the centre, falling off linearly to 0 at `radius`
  /// metres (radius 0: full force at any distance; outside the radius: nothing). The direction is
  /// taken from a point `upwardsModifier` metres below `position`, so a positive modifier lifts.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// Moves the body to `position` during the next step. A kinematic body travels there with the
  /// matching velocity (so it pushes what is in the way); a dynamic one is placed there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  PhysicsWorld* world = nullptr;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  bool detectCollisions = true;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionMode = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  std::optional<Vector3> customCenterOfMass;
  std::optional<Vector3> pendingPosition;
  std::optional<Quaternion> pendingRotation;
  Vector3 storedVelocity;  // kept while the body is out of a world
  Vector3 storedAngularVelocity;
};

}  // namespace sv
