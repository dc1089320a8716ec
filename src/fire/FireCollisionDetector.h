#pragma once
// On an object of the player's party that must not touch flames (the player, the stretcher, the
// patient; the object needs a collider on a layer the flames collide with). Whenever a fire's
// flame particles hit it, TouchedFire is raised, every frame they do; the ambulance job hears it
// and fails once.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sv {

class FireCollisionDetector : public Behaviour {
 public:
  /// Flames of a burning fire reached this object in the frame just simulated.
  Event<> TouchedFire;

  void OnParticleCollision(GameObject& other) override;
};

}  // namespace sv
