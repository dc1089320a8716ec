#include "vehicles/CollisionDetector.h"

#include "platform/physics/Collision.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {
bool IsCrashTag(const GameObject& other) {
  return other.CompareTag("AI") || other.CompareTag("Obstacle") || other.CompareTag("Building");
}
}  // namespace

void CollisionDetector::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  VehicleManager* manager = VehicleManager::Instance;
  if (other->CompareTag("People") && manager) manager->PedestrianHit.Invoke();
  // The object of the counted crash is gone without a contact end: nothing is left to wait for.
  if (!IsArmed && !LastCrashedObject) IsArmed = true;
  if (!IsArmed) {
    if (other == LastCrashedObject.Get()) ++openContactsWithLast;
    return;
  }
  if (!IsCrashTag(*other) || !GameState::For(GetScene()).PersonIsInAmbulance) return;
  // The game flow answers with MissionController::Damage.
  if (manager) manager->CrashedWithPatient.Invoke();
  LastCrashedObject = other;
  openContactsWithLast = 1;
  IsArmed = false;
}

void CollisionDetector::OnCollisionExit(const Collision& collision) {
  if (IsArmed || !collision.gameObject || collision.gameObject != LastCrashedObject.Get()) return;
  if (--openContactsWithLast > 0) return;
  openContactsWithLast = 0;
  IsArmed = true;
}

}  // namespace sv
