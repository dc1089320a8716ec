/*
 * Switches a group of fires on and off together, with a delayed switch-off. SpawnFires lights the
 * group, DespawnFires only raises a flag, and Update acts on that flag once the vehicle is far
 * enough away.
 */
#include "fire/FireGroupHandler.h"

#include "fire/FireHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {

void FireGroupHandler::Awake() {
  if (MedianPosition == Vector3::zero()) MedianPosition = GetMedianPosition();
}

void FireGroupHandler::SpawnFires() {
  // Cancels a pending despawn, or a location lit again for a new job could go dark at a later
  // check.
  WantDespawn = false;
  GetGameObject().SetActive(true);
  IsActive = true;
  for (const Ref<FireHandler>& fire : Fires)
    if (fire) fire->ResetFire();
}

void FireGroupHandler::DespawnFires() { WantDespawn = true; }

void FireGroupHandler::DespawnImmediately() {
  GetGameObject().SetActive(false);
  WantDespawn = false;
  IsActive = false;
  for (const Ref<FireHandler>& fire : Fires)
    if (fire) fire->ResetFire();
}

bool FireGroupHandler::IsAllFiresExtinguished() const {
  size_t out = 0;
  for (const Ref<FireHandler>& fire : Fires)
    if (fire && fire->IsFireExtinguished) ++out;
  // With three fires and two out, 2 >= 3 is false.
  return out >= Fires.size();
}

Vector3 FireGroupHandler::GetMedianPosition() const {
  Vector3 sum;
  int count = 0;
  for (const Ref<FireHandler>& fire : Fires) {
    if (!fire) continue;
    sum += fire->GetTransform().Position();
    ++count;
  }
  // Divides by the fires actually found, so empty references do not pull the mean towards the
  // origin.
  return count > 0 ? sum / static_cast<float>(count) : Vector3::zero();
}

void FireGroupHandler::Update() {
  if (Time::FrameCount() % DespawnCheckFrames != 0) return;
  if (!IsActive || !WantDespawn) return;
  // Exactly 300 m already counts as far enough.
  if (Vector3::Distance(ActiveVehiclePosition, MedianPosition) < DespawnDistance) return;
  DespawnImmediately();
}

}  // namespace sv
