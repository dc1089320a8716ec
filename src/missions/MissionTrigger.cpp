/*
 * Tracks whether one chosen physics body is in the zone. The enter and exit callbacks set and
 * clear the flag, while a zone that keeps its trigger leaves the release to the per-frame check.
 */
#include "missions/MissionTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

void MissionTrigger::Awake() {
  if (!meshRenderer) meshRenderer = GetGameObject().GetComponent<MeshRenderer>();
}

void MissionTrigger::SetMarkerVisible(bool visible) const {
  if (MeshRenderer* marker = meshRenderer.Get()) marker->SetEnabled(visible);
}

bool MissionTrigger::IsSearchBody(const Collider& other) const {
  // Without an awaited body nothing matches, not even a collider that has no rigidbody and would
  // compare equal to null.
  const Rigidbody* body = searchBody.Get();
  return body && other.AttachedRigidbody() == body;
}

void MissionTrigger::OnTriggerEnter(Collider& other) {
  if (!IsSearchBody(other)) return;
  triggered = true;
  // Coming back in cancels a pending release.
  allowUntrigger = false;
}

void MissionTrigger::OnTriggerExit(Collider& other) {
  if (!IsSearchBody(other)) return;
  if (keepTriggerForLongerDist) {
    allowUntrigger = true;
  } else {
    triggered = false;
  }
}

void MissionTrigger::Update() {
  const Rigidbody* body = searchBody.Get();
  // A body that was switched off (the player got back in) has left every zone.
  if (triggered && body && !body->GetGameObject().ActiveInHierarchy()) triggered = false;
  // Measured from the zone's centre position, not its edge: having left, a body 24 m away keeps
  // the trigger and one at 25 m loses it.
  if (keepTriggerForLongerDist && allowUntrigger && triggered && body &&
      Vector3::Distance(GetTransform().Position(), body->GetTransform().Position()) >= KeepDistance) {
    triggered = false;
    allowUntrigger = false;
  }
}

}  // namespace sv
