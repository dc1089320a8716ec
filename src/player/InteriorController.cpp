/*
 * Moves the player between the street and a room that is active only while in use. EnterInterior
 * records the outdoor door and starts MoveInside, which waits, carries the player over and raises
 * Entered. ExitInterior undoes this at once, or cancels the entry while that routine still runs. A
 * set originTrigger marks an entry as under way or done.
 */
#include "player/InteriorController.h"

#include "audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "player/PlayerHandler.h"

namespace sv {

namespace {
constexpr std::string_view kMoveInside = "MoveInside";
}

void InteriorController::Start() {
  // Only an entered interior is present; one entered before its first frame stays.
  if (!originTrigger) GetGameObject().SetActive(false);
}

void InteriorController::EnterInterior(PlayerHandler& player, Transform& origin) {
  if (!entranceTrigger) {
    Log::Error("player: the interior \"" + GetGameObject().Name() + "\" has no entrance");
    return;
  }
  // Set before activation, because Start deactivates an interior whose originTrigger is still
  // empty.
  originTrigger = &origin;
  GetGameObject().SetActive(true);
  StopRoutine(kMoveInside);
  StartRoutine(kMoveInside, MoveInside(&player));
}

Routine InteriorController::MoveInside(Ref<PlayerHandler> player) {
  EnteringStarted.Invoke();
  for (int frame = 0; frame < EnterDelayFrames; ++frame) co_await WaitForNextFrame();
  PlayerHandler* walker = player.Get();
  Transform* origin = originTrigger.Get();
  Transform* entrance = entranceTrigger.Get();
  // Looked up only after the wait, since the player or a door may be gone by then; in that case
  // nobody is moved and Entered is not raised.
  if (!walker || !origin || !entrance) co_return;
  CarryThrough(*walker, *origin, *entrance);
  walker->interior = this;
  ShutDoorBehind(*walker);
  Entered.Invoke();
}

void InteriorController::ExitInterior(PlayerHandler& player) {
  // While the routine runs the player has not been moved yet, so there is nothing to carry back.
  const bool wasInside = !IsRoutineRunning(kMoveInside);
  Transform* origin = originTrigger.Get();
  Transform* entrance = entranceTrigger.Get();
  if (wasInside && (!origin || !entrance)) return;
  if (wasInside) CarryThrough(player, *entrance, *origin);
  StopRoutine(kMoveInside);
  GetGameObject().SetActive(false);
  originTrigger.Reset();
  if (player.interior == this) player.interior.Reset();
  if (!wasInside) return;  // the entry was called off: the player never left the street
  ShutDoorBehind(player);
  Exited.Invoke();
}

// The first SetParent keeps the world pose and so yields the pose relative to `from`; the second
// keeps that relative pose under `to`; the third detaches the player where they now stand. One
// metre ahead of one door becomes one metre ahead of the other.
void InteriorController::CarryThrough(PlayerHandler& player, Transform& from, Transform& to) {
  Transform& t = player.GetTransform();
  t.SetParent(&from, true);
  t.SetParent(&to, false);
  t.SetParent(nullptr, true);
}

void InteriorController::ShutDoorBehind(const PlayerHandler& player) {
  if (SoundManager* sounds = SoundManager::Instance)
    sounds->PlaySound(SoundManager::SoundList::CloseDoor, player.GetCameraPosition(), 1.0f, 1.0f, false);
}

}  // namespace sv
