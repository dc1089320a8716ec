#pragma once
// A doorway the player walks through on their own: a trigger volume in front of a building's street
// door takes a player walking into it into the building's interior, and one just inside the interior's
// entrance takes a player walking out of it back to the street. The object's own transform is the door
// the player is carried through, its forward pointing into the building (for the inner door: into the
// room); the trigger collider may sit anywhere on it.
//
// Only walking through counts, so a player who arrives standing in the door on the other side, facing
// on into the building or out into the street, is not sent straight back.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class InteriorController;
class PlayerHandler;

class InteriorDoor : public Behaviour {
 public:
  /// Metres per physics step the player must move through the door for it to take them (0.25 m/s).
  static constexpr float WalkingThrough = 0.005f;

  /// The interior this door leads into, or (LeadsOut) the one it leads out of (scene).
  Ref<InteriorController> Interior;
  /// This is the door inside the interior, back to the street.
  bool LeadsOut = false;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static PlayerHandler* PlayerOf(const Collider& other);
  void GoThrough(PlayerHandler& player, InteriorController& interior);

  bool hasLastSeen = false;
  Vector3 lastSeen;
};

}  // namespace sv
