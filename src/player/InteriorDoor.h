#pragma once
// A doorway the player walks through on their own: a trigger volume in front of a building's street
// door takes a player walking into it into the building's interior, and one just inside the interior's
// entrance takes a player walking out of it back to the street. The object's own transform is the door
// the player is carried through, its forward pointing out (to the street; for the door inside, out of
// the room); the trigger collider may sit anywhere on it.
//
// Only walking through counts, so a player who arrives standing in the door on the other side, facing
// on into the building or out into the street, is not sent straight back.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class InteriorController;
class PlayerHandler;

class InteriorDoor : public Behaviour {
 public:
  /// Metres per physics step the player must move through the door for it to take them (0.25 m/s).
  static constexpr float WalkingThrough = 0.005f;
  /// The trigger: the doorway's width, a person's height, and from the wall to past the metre the walk
  /// keeps from walls.
  static constexpr Vector3 Doorway{2.0f, 2.6f, 3.0f};

  /// The interior this door leads into, or (LeadsOut) the one it leads out of (scene).
  Ref<InteriorController> Interior;
  /// This is the door inside the interior, back to the street.
  bool LeadsOut = false;

  /// Makes `door` a doorway of `interior`: a trigger (layer "Trigger") of Doorway's size reaching from
  /// the wall at `wallZ` (metres along the door's forward) out to the open side, the street or the room.
  /// Call while building the map.
  static InteriorDoor& Fit(GameObject& door, InteriorController& interior, bool leadsOut, float wallZ);

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static PlayerHandler* PlayerOf(const Collider& other);
  void GoThrough(PlayerHandler& player, InteriorController& interior);

  bool hasLastSeen = false;
  Vector3 lastSeen;
};

}  // namespace sv
