#include "vehicles/VehicleHandler.h"

#include <algorithm>
#include <cmath>

#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleTireEffects.h"
#include "state/GameState.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/WaterCollisionHandler.h"

namespace sv {

namespace {
constexpr int kProtectedSteps = 5;
}  // namespace

void VehicleHandler::Awake() {
  GameObject& go = GetGameObject();
  SelfRigidbody = go.GetComponent<Rigidbody>();
  SelfVehicleController = go.GetComponent<VehicleController>();
  SelfVehicleDamage = go.GetComponent<VehicleDamage>();
  SelfWaterCollisionHandler = go.GetComponent<WaterCollisionHandler>();
  SelfVehicleAudio = go.GetComponent<VehicleAudio>();
  SelfVehicleTireEffects = go.GetComponent<VehicleTireEffects>();
  if (!SelfJoint) SelfJoint = go.GetComponent<ConfigurableJoint>();
  SpawnPosition = GetTransform().Position();
  SpawnRotation = GetTransform().Rotation();
  // Every vehicle starts stopped and undamaged. Done on creation rather than before the first frame:
  // a vehicle hidden at creation gets its first frame only when it is spawned, and a reset then
  // would pull it back from the spawn point.
  ResetVehicle();
}

void VehicleHandler::ResetVehicle() {
  if (Rigidbody* body = SelfRigidbody.Get()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    GetTransform().SetPositionAndRotation(SpawnPosition, SpawnRotation);
  }
  RepairVehicle();
}

void VehicleHandler::RepairVehicle() {
  if (VehicleDamage* damage = SelfVehicleDamage.Get()) damage->Repair();
}

float VehicleHandler::GetSpeed() const {
  const VehicleController* c = SelfVehicleController.Get();
  return c ? c->ForwardSpeed() : 0.0f;
}

float VehicleHandler::GetMaxSpeed() const {
  const VehicleController* c = SelfVehicleController.Get();
  return c ? c->ForwardSpeedLimit() : 0.0f;
}

void VehicleHandler::SetAmbulanceDriver(bool state) {
  if (GameObject* driver = ambulanceDriver.Get()) driver->SetActive(state);
}

void VehicleHandler::ShowHumanById(int id) {
  Transform* parent = stretcherPosition.Get();
  VehicleManager* manager = VehicleManager::Instance;
  if (!parent || !manager) return;
  for (const VehicleManager::PatientLook& look : manager->PatientLooks)
    if (look.InjuredPersonIndex == id && look.Look) look.Look(GetScene(), parent);
}

void VehicleHandler::HideHumans() {
  Transform* parent = stretcherPosition.Get();
  if (!parent) return;
  for (int i = 0; i < parent->ChildCount(); ++i) Destroy(&parent->GetChild(i)->GetGameObject());
}

bool VehicleHandler::HasTowJoint() const {
  const ConfigurableJoint* joint = SelfJoint.Get();
  return joint && !joint->IsBroken() && !joint->IsDestroyed();
}

void VehicleHandler::MarkUnbreakableTrailer(int FixedUpdates) {
  ConfigurableJoint* joint = SelfJoint.Get();
  if (!joint || joint->IsDestroyed()) return;
  IsTrailerUnbreakable = true;
  FixedUpdatesUntilBreakable = FixedUpdates;
  joint->SetBreakForce(Mathf::Infinity);
}

void VehicleHandler::FixedUpdate() {
  if (!IsTrailerUnbreakable || !HasTowJoint()) return;
  if (--FixedUpdatesUntilBreakable > 0) return;
  // The trailer's own tear force; without one the joint stays unbreakable.
  const TrailerController* trailer =
      LinkedTrailer ? LinkedTrailer->GetComponent<TrailerController>() : nullptr;
  if (trailer && trailer->Tuning.TearForce > 0.0f) SelfJoint->SetBreakForce(trailer->Tuning.TearForce);
  FixedUpdatesUntilBreakable = 0;
  IsTrailerUnbreakable = false;
}

void VehicleHandler::OnCollisionEnter(const Collision& collision) {
  // A traffic car never tears the trailer off.
  if (collision.gameObject && collision.gameObject->CompareTag("AI")) MarkUnbreakableTrailer(kProtectedSteps);
}

void VehicleHandler::OnJointBreak(float breakForce) {
  if (!LinkedTrailer) return;
  ConfigurableJoint* joint = SelfJoint.Get();
  if (joint && std::isinf(joint->BreakForce())) {
    if (breakForce == 0.0f && HasTowJoint()) {
      // An unlink inside the protected window would add a second joint beside the one in place;
      // keep the single joint instead.
      Log::Info("vehicles: trailer unlink ignored while the tow joint is protected");
      return;
    }
    // Broken in the same step a traffic contact protected it: put the joint straight back.
    if (VehicleManager* manager = VehicleManager::Instance)
      manager->RebuildJoint(&manager->GetActiveVehicle(), true);
    return;
  }
  if (breakForce == 0.0f && joint) {
    Destroy(joint);
    SelfJoint.Reset();
  }
  if (TrailerController* trailer = LinkedTrailer->GetComponent<TrailerController>())
    trailer->OnTrailerBreak(breakForce);
}

void VehicleHandler::Update() {
  ApplyDrivingInput();
  CheckWrapAround();
}

void VehicleHandler::ApplyDrivingInput() {
  VehicleController* controller = SelfVehicleController.Get();
  if (!controller) return;
  GameState& state = GameState::For(GetScene());
  Rigidbody* body = SelfRigidbody.Get();
  if (!state.IsInVehicleMode || state.ForceVehicleBrakes) {
    // Held on both brakes; steering and throttle stay as they were.
    DrivingInputs held = controller->Inputs();
    held.Brake = 1.0f;
    held.Handbrake = 1.0f;
    controller->SetInputs(held);
    if (body) body->SetDrag(3.0f);
    state.ForceVehicleBrakes = false;
    return;
  }
  if (body) body->SetDrag(0.0f);
  float steer = 0.0f;
  float acc = 0.0f;
  float handbrake = 0.0f;
  if (InputManager* input = InputManager::Instance) {
    steer = input->GetHorizontalTurn(InputManager::MovementType::Both);
    acc = input->GetAcceleration(InputManager::MovementType::Both);
    handbrake = input->GetHandbrake();
  }
  DrivingInputs inputs = MapDrivingInput(acc, steer, controller->ForwardSpeed());
  // The handbrake key (Space, a pad's left bumper) pulls it whatever the pedals say.
  inputs.Handbrake = std::max(inputs.Handbrake, std::clamp(handbrake, 0.0f, 1.0f));
  controller->SetInputs(inputs);
}

void VehicleHandler::CheckWrapAround() {
  if (GameState::For(GetScene()).ActiveMapID != 0 || MapSize <= 0.0f) return;
  const float h = MapSize * 0.5f;
  const Vector3 p = GetTransform().Position();
  if (!(p.x >= h || p.z <= -h || p.x <= -h || p.z >= h)) return;
  // Standing exactly on the seam counts as across it, the same as the test above: a shift of 0 there
  // would drop the vehicle onto the ground every frame without moving it.
  auto shift = [&](float v) { return v >= h ? -MapSize : (v <= -h ? MapSize : 0.0f); };
  const Vector3 offset{shift(p.x), 0.0f, shift(p.z)};
  if (VehicleManager* manager = VehicleManager::Instance) manager->LeftPlayArea.Invoke(offset);
}

void VehicleHandler::FlipVehicle() {
  Rigidbody* body = SelfRigidbody.Get();
  if (!body) return;
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
  const float heading = GetFixedDegrees(GetTransform().EulerAngles().y);
  GetTransform().SetRotation(Quaternion::Euler(0.0f, heading, 0.0f));
}

float VehicleHandler::GetFixedDegrees(float angle) {
  while (angle < 0.0f) angle += 360.0f;
  while (angle > 360.0f) angle -= 360.0f;
  if (angle > 180.0f) angle -= 360.0f;
  return angle;
}

float VehicleHandler::GetRollDegrees() const {
  if (!SelfRigidbody) return 0.0f;
  return GetFixedDegrees(GetTransform().LocalEulerAngles().z);
}

float VehicleHandler::GetPitchDegrees() const {
  if (!SelfRigidbody) return 0.0f;
  return GetFixedDegrees(GetTransform().LocalEulerAngles().x);
}

}  // namespace sv
