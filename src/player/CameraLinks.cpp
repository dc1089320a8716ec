/*
 * Fills two sets of callbacks with lambdas that each capture the same reference by value and look
 * the manager up again at call time. The calls then go straight to the camera's own methods. The
 * skid pair passes true as the source, which lets DisableOverrideVelocity leave alone an override
 * that something else set.
 */
#include "player/CameraLinks.h"

#include "game/GameManagerLinks.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleManagerLinks.h"

namespace sv {

void LinkCamera(CameraManager& camera, GameManagerLinks& game, VehicleManagerLinks& vehicles) {
  const Ref<CameraManager> ref(&camera);
  game.NextCameraAngle = [ref] {
    if (CameraManager* c = ref.Get()) c->NextCameraAngle();
  };
  game.SetMenuCameraMode = [ref] {
    if (CameraManager* c = ref.Get()) c->SetCameraMode(CameraManager::CameraMode::Menu);
  };
  game.PlayerCameraPosition = [ref] {
    const CameraManager* c = ref.Get();
    // Either the manager or its main camera may be absent; both cases end in the same fallback
    // position.
    const Camera* main = c ? c->MainCamera.Get() : nullptr;
    return main ? main->GetTransform().Position() : Vector3();
  };
  // The vehicle manager reports skids once per frame; both calls speak for the tyres.
  vehicles.EnableOverrideVelocity = [ref](Vector3 forward) {
    if (CameraManager* c = ref.Get()) c->EnableOverrideVelocity(forward, true);
  };
  vehicles.DisableOverrideVelocity = [ref] {
    if (CameraManager* c = ref.Get()) c->DisableOverrideVelocity(true);
  };
  vehicles.SetCameraFollowTarget = [ref](Rigidbody* body) {
    if (CameraManager* c = ref.Get()) c->SetFollowTarget(body);
  };
}

}  // namespace sv
