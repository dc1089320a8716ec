/*
 * Holds a joint's settings and tells the physics world when they change; the constraint itself is
 * built elsewhere. Setters fall into two groups: those that alter anchors, axes or the connected
 * body ask for new joint frames, while motions, limits and the collision flag only mark the joint
 * as changed. Outside a world, values are just stored.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

ConfigurableJoint::~ConfigurableJoint() {
  // Covers a joint destroyed while still registered; after OnDisable the pointer is null and
  // nothing happens.
  if (world) world->Unregister(*this);
}

void ConfigurableJoint::OnEnable() {
  world = &PhysicsWorld::For(GetScene());
  world->Register(*this);
}

void ConfigurableJoint::OnDisable() {
  if (world) world->Unregister(*this);
  world = nullptr;
}

void ConfigurableJoint::OnDestroy() { OnDisable(); }

void ConfigurableJoint::MarkChanged() {
  if (world) world->JointChanged(*this);
}

void ConfigurableJoint::RebuildFrames() {
  // Frames are taken again from the current poses, so calling this after the bodies have drifted
  // makes that drift the new rest position.
  if (world) world->JointFramesChanged(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  RebuildFrames();
}
void ConfigurableJoint::SetAnchor(Vector3 local) {
  anchor = local;
  RebuildFrames();
}
void ConfigurableJoint::SetConnectedAnchor(Vector3 local) {
  connectedAnchor = local;
  RebuildFrames();
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigureConnectedAnchor = value;
  RebuildFrames();
}
void ConfigurableJoint::SetAxis(Vector3 value) {
  axis = value;
  RebuildFrames();
}
void ConfigurableJoint::SetSecondaryAxis(Vector3 value) {
  secondaryAxis = value;
  RebuildFrames();
}
void ConfigurableJoint::SetConfiguredInWorldSpace(bool value) {
  configuredInWorldSpace = value;
  RebuildFrames();
}
void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
  // Index 0 to 2 is linear x, y, z and 3 to 5 angular x, y, z; it is not range-checked here.
  motions[index] = m;
  MarkChanged();
}
void ConfigurableJoint::SetLinearLimit(SoftJointLimit value) {
  linearLimit = value;
  MarkChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit value) {
  lowAngularXLimit = value;
  MarkChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit value) {
  highAngularXLimit = value;
  MarkChanged();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit value) {
  angularYLimit = value;
  MarkChanged();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit value) {
  angularZLimit = value;
  MarkChanged();
}
void ConfigurableJoint::SetEnableCollision(bool value) {
  enableCollision = value;
  MarkChanged();
}

}  // namespace sv
