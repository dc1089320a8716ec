#pragma once
// A joint between this object's Rigidbody and a connected body (or the world when none), with each
// of the six motions locked, limited or free. Anchors and axes are read when the joint is enabled
// (and when RebuildFrames is called); limits and motions take effect at the next physics step.
// When the force (N) or torque (N·m) the joint carried in a step exceeds BreakForce or BreakTorque,
// the joint is removed, OnJointBreak(force) reaches every component of its object, and the joint
// component is destroyed.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace sv {

class Rigidbody;
class PhysicsWorld;

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class JointProjectionMode { None, PositionAndRotation };

struct SoftJointLimit {
  float limit = 0.0f;  ///< Metres for the linear limit, degrees for angular ones.
  float bounciness = 0.0f;
  float contactDistance = 0.0f;
};

class ConfigurableJoint final : public Component {
 public:
  ~ConfigurableJoint() override;

  Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  /// Object-local point of this body where the joint sits.
  Vector3 Anchor() const { return anchor; }
  void SetAnchor(Vector3 local);
  /// Local to the connected body's object (world point without a connected body). With
  /// AutoConfigureConnectedAnchor it is computed from the current poses when the joint is built.
  Vector3 ConnectedAnchor() const { return connectedAnchor; }
  void SetConnectedAnchor(Vector3 local);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool value);
  /// Primary axis (the x motions), local to this object unless ConfiguredInWorldSpace.
  Vector3 Axis() const { return axis; }
  void SetAxis(Vector3 value);
  /// Secondary axis (the y motions); made perpendicular to Axis, or chosen when parallel to it.
  Vector3 SecondaryAxis() const { return secondaryAxis; }
  void SetSecondaryAxis(Vector3 value);
  bool ConfiguredInWorldSpace() const { return configuredInWorldSpace; }
  void SetConfiguredInWorldSpace(bool value);

  ConfigurableJointMotion XMotion() const { return motions[0]; }
  ConfigurableJointMotion YMotion() const { return motions[1]; }
  ConfigurableJointMotion ZMotion() const { return motions[2]; }
  ConfigurableJointMotion AngularXMotion() const { return motions[3]; }
  ConfigurableJointMotion AngularYMotion() const { return motions[4]; }
  ConfigurableJointMotion AngularZMotion() const { return motions[5]; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

  /// Distance (m) each limited linear motion may travel from the anchor, either way.
  SoftJointLimit LinearLimit() const { return linearLimit; }
  void SetLinearLimit(SoftJointLimit value);
  /// Degrees about the primary axis, low in [-177, 0] and high in [0, 177].
  SoftJointLimit LowAngularXLimit() const { return lowAngularXLimit; }
  void SetLowAngularXLimit(SoftJointLimit value);
  SoftJointLimit HighAngularXLimit() const { return highAngularXLimit; }
  void SetHighAngularXLimit(SoftJointLimit value);
  /// Symmetric degrees about the secondary axis, [0, 85] (the solver's middle axis stops short of 90).
  SoftJointLimit AngularYLimit() const { return angularYLimit; }
  void SetAngularYLimit(SoftJointLimit value);
  /// Symmetric degrees about the third axis, [0, 177].
  SoftJointLimit AngularZLimit() const { return angularZLimit; }
  void SetAngularZLimit(SoftJointLimit value);

  /// Stored for tuning; the Bullet solver weighs both bodies by their real masses.
  float ConnectedMassScale() const { return connectedMassScale; }
  void SetConnectedMassScale(float value) { connectedMassScale = value; }
  float MassScale() const { return massScale; }
  void SetMassScale(float value) { massScale = value; }
  /// With PositionAndRotation, a connected body whose anchor drifts more than ProjectionDistance
  /// metres from this body's anchor after a step is moved back onto it.
  JointProjectionMode ProjectionMode() const { return projectionMode; }
  void SetProjectionMode(JointProjectionMode value) { projectionMode = value; }
  float ProjectionDistance() const { return projectionDistance; }
  void SetProjectionDistance(float metres) { projectionDistance = metres; }
  /// Stored; only the positional part of projection is applied.
  float ProjectionAngle() const { return projectionAngle; }
  void SetProjectionAngle(float degrees) { projectionAngle = degrees; }
  bool EnablePreprocessing() const { return enablePreprocessing; }
  void SetEnablePreprocessing(bool value) { enablePreprocessing = value; }
  bool EnableCollision() const { return enableCollision; }
  void SetEnableCollision(bool value);

  /// Newtons; Mathf::Infinity (the default) never breaks.
  float BreakForce() const { return breakForce; }
  void SetBreakForce(float newtons) { breakForce = newtons; }
  float BreakTorque() const { return breakTorque; }
  void SetBreakTorque(float newtonMetres) { breakTorque = newtonMetres; }
  /// Force and torque the joint applied to this body in the last step.
  Vector3 CurrentForce() const { return currentForce; }
  Vector3 CurrentTorque() const { return currentTorque; }
  /// True once the joint broke; it then joins nothing.
  bool IsBroken() const { return broken; }

  /// Re-reads anchors and axes from the current poses at the next step.
  void RebuildFrames();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  void SetMotion(int index, ConfigurableJointMotion m);
  void MarkChanged();

  PhysicsWorld* world = nullptr;
  Ref<Rigidbody> connectedBody;
  Vector3 anchor;
  Vector3 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  Vector3 axis{1.0f, 0.0f, 0.0f};
  Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
  bool configuredInWorldSpace = false;
  ConfigurableJointMotion motions[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  SoftJointLimit linearLimit;
  SoftJointLimit lowAngularXLimit;
  SoftJointLimit highAngularXLimit;
  SoftJointLimit angularYLimit;
  SoftJointLimit angularZLimit;
  float connectedMassScale = 1.0f;
  float massScale = 1.0f;
  JointProjectionMode projectionMode = JointProjectionMode::None;
  float projectionDistance = 0.1f;
  float projectionAngle = 180.0f;
  bool enablePreprocessing = true;
  bool enableCollision = false;
  float breakForce = Mathf::Infinity;
  float breakTorque = Mathf::Infinity;
  Vector3 currentForce;
  Vector3 currentTorque;
  bool broken = false;
};

}  // namespace sv
