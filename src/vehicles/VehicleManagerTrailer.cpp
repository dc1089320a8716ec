// The tow-joint and trailer operations of the vehicle registry.

#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UISprite.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {
constexpr int kProtectedSteps = 5;

struct HitchTuning {
  // Stays false for an identifier outside the table; RebuildJoint then leaves the new joint's own
  // anchor and mass scale as they are, and a drawbar eye can still supply the anchor.
  bool known = false;
  Vector3 anchor;
  float connectedMassScale = 1.0f;
};

/// Where the trailer hangs on each vehicle (container-local metres) and how heavily its mass counts.
HitchTuning HitchFor(int vehicleId) {
  switch (vehicleId) {
    case 0: return {true, {0.0f, 1.1f, -1.9f}, 10.0f};
    case 1: return {true, {0.0f, 0.85f, -2.25f}, 12.0f};
    case 2: return {true, {0.0f, 0.6f, -3.5f}, 10.0f};
    case 3: return {true, {0.0f, 0.85f, -0.8f}, 12.0f};
    default: return {};
  }
}

// Prefers the body the trailer controller holds and falls back to a Rigidbody on the trailer
// container, so a trailer without a controller can still be hitched. Null when neither exists.
Rigidbody* TrailerBodyOf(const VehicleData& v) {
  if (const TrailerController* c = v.TrailerControl.Get())
    if (Rigidbody* body = c->SelfRigidbody.Get()) return body;
  const GameObject* trailer = v.TrailerContainer.Get();
  return trailer ? trailer->GetComponent<Rigidbody>() : nullptr;
}
}  // namespace

void VehicleManager::RebuildJoint(VehicleData* vehicle, bool ForceAddJoint) {
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  GameObject* container = v.Container.Get();
  Rigidbody* trailerBody = TrailerBodyOf(v);
  // Checked before an existing joint is touched, so a vehicle that lacks a trailer body leaves
  // here unchanged.
  if (!container || !v.TrailerContainer || !trailerBody) return;
  VehicleHandler* handler = v.CarScript.Get();
  if (handler && handler->HasTowJoint()) {
    if (!ForceAddJoint) return;
    DestroyJoint(&v);  // one tow joint at a time
  }
  auto* joint = container->AddComponent<ConfigurableJoint>();
  const HitchTuning hitch = HitchFor(ActiveVehicleId);
  if (hitch.known) {
    joint->SetAnchor(hitch.anchor);
    joint->SetConnectedMassScale(hitch.connectedMassScale);
  }
  // A trailer that names its drawbar eye swings about it, wherever its vehicle's table puts the anchor.
  const TrailerController* control = v.TrailerControl.Get();
  // The anchor is local to the container, so the eye's world position is converted using the
  // container's current pose. Vehicle and trailer must therefore already stand where they belong
  // when this runs. Only the anchor is replaced; the mass scale from the table stays.
  if (const Transform* eye = control ? control->HitchPoint.Get() : nullptr)
    joint->SetAnchor(container->GetTransform().InverseTransformPoint(eye->Position()));
  joint->SetConnectedBody(trailerBody);
  joint->SetAxis(Vector3::up());
  joint->SetAutoConfigureConnectedAnchor(true);
  joint->SetConfiguredInWorldSpace(true);
  // All three linear axes are locked, so the trailer cannot slide away from the hitch and can only
  // turn about it.
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  // The joint's X axis is world up, so angular X is the yaw between vehicle and trailer, limited
  // to 80 degrees either way. Angular Y gets 15 degrees, and the remaining axis is locked.
  joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
  joint->SetLowAngularXLimit({-80.0f, 0.0f, 0.0f});
  joint->SetHighAngularXLimit({80.0f, 0.0f, 0.0f});
  joint->SetAngularYLimit({15.0f, 0.0f, 0.0f});
  joint->SetProjectionMode(JointProjectionMode::PositionAndRotation);
  joint->SetEnablePreprocessing(false);
  // An infinite limit means that no pulling force makes the physics engine break this joint by
  // itself.
  joint->SetBreakForce(Mathf::Infinity);
  joint->RebuildFrames();
  if (handler) {
    // DestroyJoint finds the joint through this reference, so it has to be stored whenever a joint
    // is added.
    handler->SelfJoint = joint;
    handler->MarkUnbreakableTrailer(kProtectedSteps);
  }
}

void VehicleManager::DestroyJoint(VehicleData* vehicle) {
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  VehicleHandler* handler = v.CarScript.Get();
  if (!handler || !handler->SelfJoint) return;
  Destroy(handler->SelfJoint.Get());
  handler->SelfJoint.Reset();
  // The protection belongs to the joint just removed. Clearing the flag and the countdown keeps
  // leftovers from outliving it; RebuildJoint starts a new countdown for the next joint.
  handler->IsTrailerUnbreakable = false;
  handler->FixedUpdatesUntilBreakable = 0;
}

void VehicleManager::ResetTrailer(bool PlayerCalled, VehicleData* vehicle) {
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  if (!v.TrailerContainer) return;
  RemoveTrailerItems(&v);
  // The joint goes before the controller's reset and returns after it, so the reset runs unhitched
  // and the new joint is built from the pose it leaves behind.
  DestroyJoint(&v);
  SetTrailerRepairButton(false);
  if (TrailerController* trailer = v.TrailerControl.Get()) trailer->ResetTrailer(PlayerCalled);
  // No force is needed because DestroyJoint has already emptied the handler's reference.
  RebuildJoint(&v, false);
}

void VehicleManager::UnlinkTrailer() {
  if (VehicleHandler* handler = GetActiveVehicle().CarScript.Get()) handler->OnJointBreak(0.0f);
}

void VehicleManager::RemoveTrailerItems(VehicleData* vehicle) {
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  if (TrailerController* trailer = v.TrailerControl.Get()) trailer->CleanupTrailerItems();
}

void VehicleManager::RespawnTrailerItems(VehicleData* vehicle) {
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  if (TrailerController* trailer = v.TrailerControl.Get()) trailer->SpawnTrailerItems();
}

void VehicleManager::ToggleSpecialAction() {
  if (TrailerController* trailer = GetActiveVehicle().TrailerControl.Get()) trailer->ToggleSpecialAction();
}

// The two buttons are opposites: repair shows when Active is true, unlink when it is false.
// ResetTrailer passes false, which brings the unlink button back.
void VehicleManager::SetTrailerRepairButton(bool Active) {
  if (GameObject* repair = RepairTrailerButton.Get()) repair->SetActive(Active);
  if (GameObject* unlink = UnlinkTrailerButton.Get()) unlink->SetActive(!Active);
}

void VehicleManager::SetSpecialActionButtonSprite(std::string_view spriteName) {
  if (UISprite* button = SpecialActionButton.Get()) button->SetSpriteName(spriteName);
}

void VehicleManager::RestoreLastPlayerTrailerVelocities() {
  if (TrailerController* trailer = GetActiveVehicle().TrailerControl.Get()) trailer->RestoreLastVelocities();
}

}  // namespace sv
