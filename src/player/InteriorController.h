#pragma once
// Carries the player into a building's interior and back out. One sits on the root of each interior,
// which is inactive until entered (it deactivates itself when the scene starts). Entering waits 15
// frames, then stands the player at the interior's entrance in the same place and facing relative to
// it as they stood relative to the outdoor door; leaving does the reverse at once. Both shut the door
// behind the player with the "CloseDoor" sound at the head.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sv {

class PlayerHandler;
class Transform;

class InteriorController : public Behaviour {
 public:
  /// Frames between the call to EnterInterior and the move inside.
  static constexpr int EnterDelayFrames = 15;

  /// Inside the interior at its door: where the player appears and the way back out (scene).
  Ref<Transform> entranceTrigger;
  /// Outside, the door the player came in through; empty while nobody is inside.
  Ref<Transform> originTrigger;

  /// Raised when EnterInterior begins: the game flow puts the medical tool away.
  Event<> EnteringStarted;
  /// Raised once the player stands inside, and once they stand outside again.
  Event<> Entered;
  Event<> Exited;

  /// Activates the interior and, 15 frames later, moves `player` in through `origin` (the outdoor door).
  void EnterInterior(PlayerHandler& player, Transform& origin);
  /// Moves `player` back out through the door they came in by, at once, and deactivates the interior.
  /// Called during the 15 frames it calls the entry off instead; nothing when nobody came in.
  void ExitInterior(PlayerHandler& player);

 protected:
  void Start() override;

 private:
  Routine MoveInside(Ref<PlayerHandler> player);
  static void CarryThrough(PlayerHandler& player, Transform& from, Transform& to);
  static void ShutDoorBehind(const PlayerHandler& player);
};

}  // namespace sv
