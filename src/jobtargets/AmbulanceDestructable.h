#pragma once
// A job target the ambulance has to ram (a car lying on a trapped person). When the active vehicle's
// body drives into its trigger it bursts: the model goes, the burst effect plays, the ambulance is
// thrown back and held on its brakes for a second, and listeners (the job step) are told once.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class AmbulanceDestructable : public Behaviour {
 public:
  /// Shown while intact.
  Ref<GameObject> destructable;
  /// The burst effect; activating it plays it.
  Ref<GameObject> particles;
  /// A marker over the target, turned to the camera and bobbing.
  Ref<GameObject> pointer;
  bool exploded = false;
  /// Told once per burst.
  Event<> OnDestroyed;

  /// Intact again: not exploded, model shown.
  void CleanUp();

  void OnTriggerEnter(Collider& other) override;

 protected:
  void Update() override;
};

}  // namespace sv
