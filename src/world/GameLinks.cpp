/*
 * Fills the callbacks through which the game flow drives the vehicles and the camera. Each lambda
 * owns a copy of a Ref and resolves it anew on every call, so it acts on the manager only while
 * that exists and otherwise does nothing or answers with a fallback. LinkVehicles and
 * LinkCameraCalls set different members, so they may run in either order, but both must run before
 * the flow relies on their links.
 */
#include "world/GameLinks.h"

#include "game/GameManagerLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv {
namespace {

// GetTransform returns a reference and needs a live object, so an empty Ref is turned into a null
// pointer here.
Transform* TransformOf(const Ref<GameObject>& object) {
  GameObject* go = object.Get();
  return go ? &go->GetTransform() : nullptr;
}

/// Shows the trailer buttons exactly while the active vehicle tows something.
void ShowTrailerControls(VehicleManager& vehicles, const Ref<GameObject>& controls) {
  // The state is read at the moment of the call and not followed afterwards, so this has to run
  // again whenever a link changes the active vehicle. Without a controls object it does nothing.
  if (GameObject* go = controls.Get())
    go->SetActive(static_cast<bool>(vehicles.GetActiveVehicle().TrailerContainer));
}

}  // namespace

void LinkVehicles(VehicleManager& vehicles, GameManagerLinks& game, GameObject* trailerControls) {
  // The lambdas outlive this function, so they copy these Refs rather than capture the parameters
  // by reference, which would dangle after the return.
  const Ref<VehicleManager> ref(&vehicles);
  const Ref<GameObject> controls(trailerControls);

  game.HasActiveVehicleGotSiren = [ref] {
    const VehicleManager* m = ref.Get();
    return m && m->HasActiveVehicleGotSiren();
  };
  game.IsActiveVehicleSirenOn = [ref] {
    const VehicleManager* m = ref.Get();
    return m && m->IsActiveVehicleSirenOn();
  };
  game.ChangeSirenType = [ref](int sirenType) {
    // The link carries the siren type as an int. It must be the number of a SirenTypes value,
    // because the cast takes it as it is.
    if (VehicleManager* m = ref.Get()) m->ChangeSirenType(static_cast<SirenTypes>(sirenType));
  };
  game.CanUseVehicle = [ref](int vehicleId) {
    const VehicleManager* m = ref.Get();
    return m && m->CanUseVehicle(vehicleId);
  };
  game.SelectVehicle = [ref, controls](int vehicleId) {
    if (VehicleManager* m = ref.Get()) {
      // The change comes first: ShowTrailerControls asks for the active vehicle, which would still
      // be the previous one before this call.
      m->OnVehicleChanged(vehicleId, true);
      ShowTrailerControls(*m, controls);
    }
  };
  game.LoadSavedVehicleSelection = [ref] {
    if (VehicleManager* m = ref.Get()) m->LoadSavedVehicleSelection();
  };
  game.FlipVehicle = [ref] {
    if (VehicleManager* m = ref.Get()) m->FlipVehicle();
  };
  game.RepairVehicle = [ref] {
    if (VehicleManager* m = ref.Get()) m->RepairVehicle();
  };
  game.ToggleDoors = [ref] {
    VehicleManager* m = ref.Get();
    // The condition covers both a manager that is gone and a vehicle without a handler; in either
    // case the doors stay as they are.
    if (VehicleHandler* handler = m ? m->GetActiveVehicle().CarScript.Get() : nullptr)
      handler->ToggleDoorState();
  };

  game.HideAllVehicles = [ref] {
    if (VehicleManager* m = ref.Get()) m->HideAllVehicles();
  };
  game.SpawnActiveVehicle = [ref, controls](Vector3 position, Quaternion rotation) {
    VehicleManager* m = ref.Get();
    if (!m) return;
    // Holding the reference makes the spawn and the trailer reset work on the same vehicle record.
    VehicleData& vehicle = m->GetActiveVehicle();
    m->SpawnVehicle(&vehicle, position, rotation);
    // Nothing else hitches the trailer at level start.
    if (vehicle.TrailerContainer) m->ResetTrailer(false, &vehicle);
    ShowTrailerControls(*m, controls);
  };
  game.SaveDriveDistance = [ref] {
    if (VehicleManager* m = ref.Get()) m->SaveDriveDistance();
  };
  game.CleanupLevelVehicles = [ref] {
    if (VehicleManager* m = ref.Get()) m->CleanupLevelVehicles();
  };
  game.ApplyVehicleMode = [ref](bool driving) {
    if (VehicleManager* m = ref.Get()) m->ApplyVehicleMode(driving);
  };
  game.BrakeCar = [ref] {
    if (VehicleManager* m = ref.Get()) m->BrakeCar();
  };
  game.CancelBrakeCar = [ref] {
    if (VehicleManager* m = ref.Get()) m->CancelBrakeCar();
  };
  game.MuteSirens = [ref](bool mute) {
    if (VehicleManager* m = ref.Get()) m->MuteSirens(mute);
  };
  game.SeamlessTeleportVehicle = [ref](Vector3 movement) {
    VehicleManager* m = ref.Get();
    // Without a manager the caller gets its own movement back unchanged, so it can use the result
    // in either case.
    return m ? m->SeamlessTeleportVehicle(movement) : movement;
  };
  game.ActiveVehicleTransform = [ref]() -> Transform* {
    VehicleManager* m = ref.Get();
    return m ? TransformOf(m->GetActiveVehicle().Container) : nullptr;
  };
  game.ActiveVehicleCameraAnchor = [ref]() -> Transform* {
    VehicleManager* m = ref.Get();
    return m ? m->GetActiveVehicle().Camera3rdPersonTransform.Get() : nullptr;
  };
  game.ActiveVehicleExitTransform = [ref]() -> Transform* {
    VehicleManager* m = ref.Get();
    return m ? m->GetActiveVehicle().ExitTransform.Get() : nullptr;
  };
  game.ActiveVehicleSpeed = [ref] {
    const VehicleManager* m = ref.Get();
    return m ? m->GetSpeed() : 0.0f;
  };
  game.ActiveSirenTypeName = [ref] {
    VehicleManager* m = ref.Get();
    // A missing manager gives the name of SirenTypes::None, and the result is a string of its own
    // that the caller may keep.
    return std::string(SirenTypeName(m ? m->GetActiveVehicle().ActiveSirenType : SirenTypes::None));
  };
}

// Like LinkVehicles, this stores copies of a Ref, so the links may stay in `game` after the camera
// manager is gone.
void LinkCameraCalls(CameraManager& camera, GameManagerLinks& game) {
  const Ref<CameraManager> ref(&camera);
  game.SetIngameCameraMode = [ref](bool driving) {
    // The flag chooses between just two modes, driving and walking; this link reaches no other
    // camera mode.
    if (CameraManager* c = ref.Get())
      c->SetCameraMode(driving ? CameraManager::CameraMode::IngameDriving
                               : CameraManager::CameraMode::IngameWalking);
  };
  game.ReapplyCameraAngle = [ref] {
    // Passes the camera's current angle back in: the choice of angle stays the same and is only
    // applied again.
    if (CameraManager* c = ref.Get()) c->SetCameraAngle(c->CameraAngle, false);
  };
  game.SetInitialCamera = [ref](Transform* vehicleAnchor) {
    if (CameraManager* c = ref.Get()) c->SetInitialCamera(vehicleAnchor);
  };
  game.CameraSeamlessTeleport = [ref](Vector3 movement) {
    // Returns nothing, unlike the vehicles' teleport, which answers with a movement.
    if (CameraManager* c = ref.Get()) c->SeamlessTeleport(movement);
  };
}

}  // namespace sv
