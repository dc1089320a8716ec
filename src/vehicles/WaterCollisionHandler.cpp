/*
 * Wrecks a vehicle that stays in water. Entering a "Water" trigger caps the speed and sets the
 * state that Update works on; in game, Update then adds drag and fills the lock level until it
 * raises CarDestroyed once. Leaving the water or calling VehicleResetWaterState clears it all.
 */
#include "vehicles/WaterCollisionHandler.h"

#include "audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"

namespace sv {

void WaterCollisionHandler::Awake() { SelfRigidbody = GetGameObject().GetComponent<Rigidbody>(); }

void WaterCollisionHandler::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Water")) return;
  isTouchingWater = true;
  if (Rigidbody* body = SelfRigidbody.Get()) {
    const Vector3 v = body->Velocity();
    if (v.Magnitude() > EntrySpeed) body->SetVelocity(v.Normalized() * EntrySpeed);
  }
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::WaterSplash, 1.0f, 1.0f, false);
}

void WaterCollisionHandler::OnTriggerExit(Collider& other) {
  if (other.GetGameObject().CompareTag("Water")) VehicleResetWaterState();
}

void WaterCollisionHandler::VehicleResetWaterState() {
  isTouchingWater = false;
  hasScriptTriggered = false;
  EngineHydroLockPercent = 0.0f;
  if (Rigidbody* body = SelfRigidbody.Get()) {
    // Drag returns to zero, not to an earlier value, so any other drag set on this body is lost
    // here.
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
  }
}

void WaterCollisionHandler::Update() {
  ScreenManager* screens = ScreenManager::Instance;
  if (!screens || !screens->IsIngame() || hasScriptTriggered || !isTouchingWater) return;
  if (Rigidbody* body = SelfRigidbody.Get()) {
    body->SetDrag(2.0f);
    body->SetAngularDrag(1.5f);
  }
  // Fills at 2 per second, so the limit of 1 is reached after about half a second: at 0.02 s per
  // frame, 0.04 each, some 25 frames.
  EngineHydroLockPercent += 2.0f * Time::DeltaTime();
  if (EngineHydroLockPercent < 1.0f) return;
  // Set before the event, so a subscriber that resets the water state is not overwritten
  // afterwards.
  hasScriptTriggered = true;
  if (VehicleManager* manager = VehicleManager::Instance) manager->CarDestroyed.Invoke();
}

}  // namespace sv
