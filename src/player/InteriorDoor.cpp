#include "player/InteriorDoor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/InteriorController.h"
#include "player/PlayerHandler.h"

namespace sv {

PlayerHandler* InteriorDoor::PlayerOf(const Collider& other) {
  const Rigidbody* body = other.AttachedRigidbody();
  if (!body) return nullptr;
  PlayerHandler* player = body->GetGameObject().GetComponentInParent<PlayerHandler>();
  return player && player->SelfRigidbody == body ? player : nullptr;
}

InteriorDoor& InteriorDoor::Fit(GameObject& door, InteriorController& interior, bool leadsOut, float wallZ) {
  GameObject* zone = door.GetScene().CreateGameObject(door.Name() + "Doorway", &door.GetTransform());
  zone->SetLayer(Layers::NameToLayer("Trigger"));
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Doorway);
  // The street lies ahead of a street door, the room behind the door out of it.
  const float open = leadsOut ? -1.0f : 1.0f;
  box->SetCenter({0.0f, Doorway.y * 0.5f, wallZ + open * Doorway.z * 0.5f});
  box->SetIsTrigger(true);
  // The zone sits on the door itself, so the door is what the player is carried through.
  auto* walkThrough = zone->AddComponent<InteriorDoor>();
  walkThrough->Interior = &interior;
  walkThrough->LeadsOut = leadsOut;
  return *walkThrough;
}

void InteriorDoor::OnTriggerStay(Collider& other) {
  PlayerHandler* player = PlayerOf(other);
  InteriorController* interior = Interior.Get();
  if (!player || !interior) return;
  const Vector3 here = player->GetPosition();
  Vector3 moved = here - lastSeen;
  moved.y = 0.0f;
  const bool walked = hasLastSeen && moved.SqrMagnitude() < 1.0f;  // a carry through a door is no step
  hasLastSeen = true;
  lastSeen = here;
  const Vector3 through = LeadsOut ? GetTransform().Forward() : -GetTransform().Forward();
  if (walked && Vector3::Dot(moved, through) > WalkingThrough) GoThrough(*player, *interior);
}

void InteriorDoor::GoThrough(PlayerHandler& player, InteriorController& interior) {
  if (LeadsOut) {
    if (player.interior == &interior) interior.ExitInterior(player);
    return;
  }
  // Not while inside somewhere, nor again while the way in is opening.
  if (!player.interior && !interior.originTrigger) interior.EnterInterior(player, GetTransform());
}

void InteriorDoor::OnTriggerExit(Collider& other) {
  if (PlayerOf(other)) hasLastSeen = false;
}

}  // namespace sv
