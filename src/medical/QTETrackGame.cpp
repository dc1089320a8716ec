/*
 * Turns drags and key pushes into one clamped distance along a track. Both inputs go through
 * Along, which projects them on the track, and then MoveHandle, which updates the distance through
 * the derived class's accessors. Awake must run first, since a zero direction or length lets
 * nothing move.
 */
#include "medical/QTETrackGame.h"

#include "medical/QTEDraggable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace sv {

float QTETrackGame::PropProgress() const {
  return magnitude > 0.00001f ? HandleDistance() / magnitude : 0.0f;
}

void QTETrackGame::Awake() {
  direction = Vector3::zero();
  magnitude = 0.0f;
  if (origin && end) {
    direction = end->LocalPosition() - origin->LocalPosition();
    magnitude = direction.Magnitude();
    direction = magnitude > 0.00001f ? direction / magnitude : Vector3::zero();
  }
  if (QTEDraggable* handle = draggable.Get()) handle->Dragged.Subscribe(this, &QTETrackGame::Drag);
}

void QTETrackGame::OnDestroy() {
  // Matches the subscription in Awake, so a handle that outlives this component no longer calls
  // it.
  if (QTEDraggable* handle = draggable.Get()) handle->Dragged.Unsubscribe(this, &QTETrackGame::Drag);
}

void QTETrackGame::Drag(Vector2 delta) { MoveHandle(Along(delta)); }

float QTETrackGame::ApplyKeys(float dt) {
  const float push = Along(Inputs().Move);
  // Multiplying by the length makes the speed independent of track size: at speed 1.5, length 460
  // and dt 0.02, a full push moves 13.8 units.
  MoveHandle(push * keyTrackSpeed * magnitude * dt);
  return push;
}

Vector3 QTETrackGame::PointAt(float distance) const {
  return (origin ? origin->LocalPosition() : Vector3::zero()) + direction * distance;
}

float QTETrackGame::Along(Vector2 delta) const {
  const Vector3 local = GetTransform().InverseTransformDirection(Vector3(delta.x, delta.y, 0.0f));
  return Vector3::Dot(local, direction);
}

void QTETrackGame::MoveHandle(float distance) {
  SetHandleDistance(Mathf::Clamp(HandleDistance() + distance, 0.0f, magnitude));
}

}  // namespace sv
