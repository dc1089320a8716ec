#include "missions/StretcherCollisionDetector.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/PlayerHandler.h"

namespace sv {

bool StretcherCollisionDetector::IsBlockingTag(std::string_view tag) {
  static constexpr std::array<std::string_view, 5> kBlocking = {"Building", "Obstacle", "Player", "AI",
                                                                "People"};
  for (std::string_view blocking : kBlocking)
    if (tag == blocking) return true;
  return false;
}

PlayerHandler* StretcherCollisionDetector::Pusher() const {
  return GetGameObject().GetComponentInParent<PlayerHandler>();
}

bool StretcherCollisionDetector::Blocks(const GameObject& other) const {
  if (!IsBlockingTag(other.Tag())) return false;
  // The pusher's own body walks behind the stretcher all the time.
  const PlayerHandler* player = Pusher();
  return !player || !other.GetTransform().IsChildOf(player->GetTransform());
}

void StretcherCollisionDetector::OnTriggerEnter(Collider& other) {
  if (_isMonitored || !Blocks(other.GetGameObject())) return;
  PlayerHandler* player = Pusher();
  if (!player) return;
  player->BlockMovement = true;
  player->VerticalInputOnBlock = player->CurrentInput().Forward;
  player->HorizontalInputOnBlock = player->CurrentInput().Sideways;
  // A second bump with the look unchanged since the last one records no look direction, so steering
  // away frees the player whichever way they last looked.
  const Vector2 drag = player->lastDrag;
  player->blockedDrag = (player->blockedDrag - drag).SqrMagnitude() < 1e-10f ? Vector2::zero() : drag;
  _isMonitored = true;
}

void StretcherCollisionDetector::OnTriggerExit(Collider& other) {
  if (!Blocks(other.GetGameObject())) return;
  if (PlayerHandler* player = Pusher()) player->BlockMovement = false;
  _isMonitored = false;
}

void StretcherCollisionDetector::OnDisable() {
  if (!_isMonitored) return;
  if (PlayerHandler* player = Pusher()) player->BlockMovement = false;
  _isMonitored = false;
}

}  // namespace sv
