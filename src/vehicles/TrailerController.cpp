/*
 * Switches a trailer between two states, attached and torn, and runs its cargo and loader. The
 * values needed for a repair are captured on waking or enabling, before a tear changes them;
 * OnTrailerBreak then overwrites mass, drag and towing power, and ResetTrailer writes the captured
 * ones back. Physics steps record the body's motion only while attached. The loader is driven by a
 * target flag that ToggleSpecialAction flips and Update moves towards. Cargo is left to the
 * spawners, which this class tells when to fill and when to clear.
 */
#include "vehicles/TrailerController.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "screens/IngameMessageManager.h"
#include "state/GameState.h"
#include "vehicles/RandomItemSpawner.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {

constexpr const char* kRepairToast = "Tap the repair button to re-attach the trailer!";

// Children such as the side walls are objects with a layer of their own, so changing the root
// alone would leave them on the old layer.
void SetLayerRecursively(GameObject& root, int layer) {
  root.SetLayer(layer);
  Transform& t = root.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) SetLayerRecursively(t.GetChild(i)->GetGameObject(), layer);
}

void Play(const Ref<AudioSourceComponent>& sound) {
  if (AudioSourceComponent* s = sound.Get()) s->Source().Play();
}

}  // namespace

void TrailerController::Awake() {
  SelfRigidbody = GetGameObject().GetComponent<Rigidbody>();
  if (const Rigidbody* body = SelfRigidbody.Get()) {
    OriginalMass = body->Mass();
    OriginalDrag = body->Drag();
    OriginalAngularDrag = body->AngularDrag();
  }
  CaptureTowingController();
}

void TrailerController::CaptureTowingController() {
  // Captures once only. If a trailer were enabled again after a tear, the reduced values would
  // otherwise be taken as the full ones: 8000 N cut to 4000 N would stay 4000 N after the repair.
  if (towingCaptured) return;
  if (const VehicleController* c = ConnectedVehicleController.Get()) {
    InitialVehicleForce = c->MaxDriveForce();
    InitialVehicleMaxSpeed = c->ForwardSpeedLimit();
    towingCaptured = true;
  }
}

void TrailerController::OnEnable() {
  // The towing controller may be linked after creation; its power is taken the first time it is seen.
  CaptureTowingController();
  if (wheels.empty()) {
    Log::Warning("No trailer wheels have been defined!");
    SetEnabled(false);
    return;
  }
  if (!BuildWheels()) {
    SetEnabled(false);
    return;
  }
  if (const Transform* com = CustomCenterOfMass.Get())
    if (Rigidbody* body = SelfRigidbody.Get()) body->SetCenterOfMass(com->LocalPosition());
  HasJustSpawned = true;
}

// All or nothing: one wheel without a valid index empties wheelData and makes OnEnable switch this
// component off. A caliper placed under its wheel only logs a warning.
bool TrailerController::BuildWheels() {
  wheelData.clear();
  VehicleController* rolling = GetGameObject().GetComponent<VehicleController>();
  const std::string& name = GetGameObject().Name();
  for (const TrailerWheel& wheel : wheels) {
    const Transform* w = wheel.Wheel.Get();
    const Transform* caliper = wheel.Caliper.Get();
    if (w && caliper && caliper->IsChildOf(*w))
      Log::Warning(name + ": caliper (" + caliper->GetGameObject().Name() +
                   ") should not be a child of the wheel");
    // Valid indices run from 0 to WheelCount() - 1, so a trailer with two simulated wheels accepts
    // 0 and 1.
    if (!rolling || wheel.ColliderIndex < 0 || wheel.ColliderIndex >= rolling->WheelCount()) {
      Log::Error("A wheel collider is missing in the list of wheels for this trailer: " + name);
      wheelData.clear();
      return false;
    }
    wheelData.push_back(wheel);
    // The rolling controller turns and places the visible wheel.
    if (Transform* visual = wheel.Wheel.Get()) rolling->SetWheelVisual(wheel.ColliderIndex, visual);
  }
  return true;
}

void TrailerController::OnDisable() { CleanupTrailerItems(); }

void TrailerController::FixedUpdate() {
  HasJustSpawned = false;
  Rigidbody* body = SelfRigidbody.Get();
  // Recording stops once torn, so the stored velocities remain those of the last attached step for
  // RestoreLastVelocities.
  if (!body || isTrailerBroken) return;
  LastVelocity = body->Velocity();
  LastAngularVelocity = body->AngularVelocity();
}

void TrailerController::OnTrailerBreak(float /*breakForce*/) {
  SetLayerRecursively(GetGameObject(), Layers::NameToLayer("AIVehicles"));
  if (Rigidbody* body = SelfRigidbody.Get()) {
    body->SetMass(400.0f);
    body->SetDrag(2.0f);
    body->SetAngularDrag(5.0f);
  }
  isTrailerBroken = true;
  Play(TrailerSnapSound);
  if (GameObject* rope = TowRope.Get()) rope->SetActive(false);

  if (VehicleManager* manager = VehicleManager::Instance) manager->SetTrailerRepairButton(true);

  GameState& state = GameState::For(GetScene());
  // Read before the flag is set, because the event further down still needs the old value. The
  // flag belongs to the scene's game state, so a tear of another trailer counts too.
  const bool first = !state.HasTrailerBeenBroke;
  if (first) {
    state.HasTrailerBeenBroke = true;
    if (IngameMessageManager* toasts = IngameMessageManager::Instance)
      toasts->ShowMessage(kRepairToast, 5.0f, 1.0f, true);
  }
  // The flow flashes the repair button the first time.
  if (VehicleManager* manager = VehicleManager::Instance) manager->TrailerTorn.Invoke(first);

  // Without the trailer the vehicle has less grip to put down and is held to a lower top speed.
  if (VehicleController* towing = ConnectedVehicleController.Get()) {
    // Computed from the captured values, not the current ones, so a repeated call does not reduce
    // the power further. With 8000 N and a share of 0.5 the result is 4000 N each time.
    towing->SetMaxDriveForce(InitialVehicleForce * Tuning.TornDriveForceShare);
    towing->SetForwardSpeedLimit(InitialVehicleMaxSpeed * Tuning.TornSpeedLimitShare);
  }
}

void TrailerController::ResetTrailer(bool PlayerCalled) {
  SetLayerRecursively(GetGameObject(), Layers::NameToLayer("Bike"));
  if (Rigidbody* body = SelfRigidbody.Get()) {
    body->SetMass(OriginalMass);
    body->SetDrag(OriginalDrag);
    body->SetAngularDrag(OriginalAngularDrag);
  }
  // Before a capture the initial values are 0, and writing them back would take all power from the
  // vehicle.
  if (VehicleController* towing = ConnectedVehicleController.Get(); towing && towingCaptured) {
    towing->SetMaxDriveForce(InitialVehicleForce);
    towing->SetForwardSpeedLimit(InitialVehicleMaxSpeed);
  }
  isTrailerBroken = false;
  if (PlayerCalled) Play(TrailerRepairSound);
  if (GameObject* rope = TowRope.Get()) rope->SetActive(true);
  PlaceBehindTowingVehicle();
}

void TrailerController::PlaceBehindTowingVehicle() {
  VehicleManager* manager = VehicleManager::Instance;
  if (!manager) return;
  const GameObject* container = nullptr;
  // The trailer holds no link to the vehicle's container, so it looks for the roster vehicle that
  // names it as its trailer. Without a manager or a match it stays where it is.
  for (const VehicleData& v : manager->Vehicles)
    if (v.TrailerControl.Get() == this) container = v.Container.Get();
  if (!container) return;
  const Transform& c = container->GetTransform();
  Transform& t = GetTransform();
  // The offsets follow the vehicle's own axes, so they also hold on a slope. For a level vehicle
  // at (10, 0, 20) facing +z, HitchUp 0.2 and HitchBack 6 give (10, 0.2, 14).
  t.SetPosition(c.Position() + c.Up() * Tuning.HitchUp - c.Forward() * Tuning.HitchBack);
  t.SetRotation(c.Rotation());
}

void TrailerController::SpawnTrailerItems() {
  // Clearing comes before the check for layouts, so old cargo goes even when there is nothing to
  // replace it.
  CleanupTrailerItems();
  Vector3 velocity, angularVelocity;
  if (const Rigidbody* body = SelfRigidbody.Get()) {
    velocity = body->Velocity();
    angularVelocity = body->AngularVelocity();
  }
  if (ItemSpawnerGroups.empty()) return;
  const int pick = Random::Range(0, static_cast<int>(ItemSpawnerGroups.size()));
  for (const Ref<RandomItemSpawner>& spawner : ItemSpawnerGroups[static_cast<size_t>(pick)].ItemSpawners)
    if (RandomItemSpawner* s = spawner.Get()) s->SpawnItems(velocity, angularVelocity);
}

void TrailerController::CleanupTrailerItems() {
  // Goes through all layouts because the one picked last is not remembered.
  for (const sv::ItemSpawnerGroups& group : ItemSpawnerGroups)
    for (const Ref<RandomItemSpawner>& spawner : group.ItemSpawners)
      if (RandomItemSpawner* s = spawner.Get()) s->CleanupItems();
}

void TrailerController::ToggleSpecialAction() {
  // Changes only the target. SpecialProgress is kept, so a toggle in mid-movement turns the loader
  // round from where it is.
  WantSpecialOpen = !WantSpecialOpen;
  if (VehicleManager* manager = VehicleManager::Instance)
    manager->SetSpecialActionButtonSprite(WantSpecialOpen ? "RaiseLoader" : "LowerLoader");
}

void TrailerController::Update() {
  // A rate of 0.5 per second and a frame of 0.02 s give a step of 0.01, so a full stroke takes 2
  // s.
  const float step = Tuning.LoaderRate * Time::DeltaTime();
  AudioSourceComponent* sound = HydraulicSound.Get();
  const bool raising = WantSpecialOpen && SpecialProgress < 1.0f;
  const bool lowering = !WantSpecialOpen && SpecialProgress > 0.0f;
  // The clamping below lands exactly on 0 or 1, so this holds one update after the end is reached,
  // and the sound stops then.
  if (!raising && !lowering) {
    if (IsHydraulicPlaying) {
      if (sound) sound->Source().Stop();
      IsHydraulicPlaying = false;
    }
    return;
  }
  SpecialProgress = raising ? std::min(SpecialProgress + step, 1.0f) : std::max(SpecialProgress - step, 0.0f);
  if (!IsHydraulicPlaying) {
    if (sound) sound->Source().Play();
    IsHydraulicPlaying = true;
  }
  if (sound) sound->Source().SetPitch(raising ? 1.1f : 0.9f);
  UpdateLoaderParts();
}

void TrailerController::UpdateLoaderParts() {
  const float p = std::min(SpecialProgress, 1.0f);
  for (size_t i = 0; i < Tuning.LoaderParts.size() && i < SpecialParts.size(); ++i) {
    const TrailerTuning::LoaderPart& part = Tuning.LoaderParts[i];
    // The angle is set from the progress rather than added up, so no error builds up. Down 10 and
    // Stroke 40 degrees give 30 at half way. Where the two lists differ in length, the extra
    // entries are ignored.
    if (Transform* t = SpecialParts[i].Get()) t->SetLocalEulerAngles(part.Down + part.Stroke * p);
  }
}

void TrailerController::RestoreLastVelocities() {
  if (Rigidbody* body = SelfRigidbody.Get()) {
    body->SetVelocity(LastVelocity);
    body->SetAngularVelocity(LastAngularVelocity);
  }
}

void TrailerController::AutoCompleteItemSpawners() {
  for (size_t i = 0; i < ItemSpawnerGroups.size(); ++i) {
    std::vector<Ref<RandomItemSpawner>>& list = ItemSpawnerGroups[i].ItemSpawners;
    RandomItemSpawner* first = list.empty() ? nullptr : list.front().Get();
    if (!first) {
      Log::Error("Group " + std::to_string(i) +
                 " must have atleast 1 item spawner for auto completion to work!");
      continue;
    }
    const Transform* parent = first->GetTransform().Parent();
    // Without a parent there are no siblings to search, so the list stays as it was.
    if (!parent) continue;
    std::vector<Ref<RandomItemSpawner>> found;
    for (int c = 0; c < parent->ChildCount(); ++c)
      for (RandomItemSpawner* s : parent->GetChild(c)->GetGameObject().GetComponents<RandomItemSpawner>())
        found.emplace_back(s);
    // Replaces the list instead of extending it. The first spawner is found again among its
    // parent's children, while listed spawners under another parent drop out.
    list = std::move(found);
  }
}

}  // namespace sv
