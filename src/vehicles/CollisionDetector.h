#pragma once
// On a player vehicle: reports touching a pedestrian (the job is failed) and crashing into traffic,
// obstacles or buildings while a patient is aboard (the patient loses time), as the vehicle manager's
// PedestrianHit and CrashedWithPatient. One crash is counted per contact, so a long scrape along a wall
// costs the patient once.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class CollisionDetector : public Behaviour {
 public:
  /// A crash may be counted (cleared by a counted crash until that contact ends).
  bool IsArmed = true;
  /// The object of the last counted crash, may be empty.
  Ref<GameObject> LastCrashedObject;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  // Contacts (collider pairs) still open with the last crashed object: a vehicle of several colliders
  // touches one wall through more than one, and the crash ends only when the last of them lets go.
  int openContactsWithLast = 0;
};

}  // namespace sv
