/*
 * Passes this object's position, rotation, field of view and aspect to the traffic runtime in late
 * update, and clears that view when the component is disabled.
 */
#include "traffic/TrafficViewFeed.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {

void TrafficViewFeed::LateUpdate() {
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  const Camera* camera = GetGameObject().GetComponent<Camera>();
  if (!traffic || !camera) return;
  const Transform& t = GetTransform();
  traffic->SetViewCamera(t.Position(), t.Rotation(), camera->FieldOfView(), aspect);
}

void TrafficViewFeed::OnDisable() {
  // The runtime may already be gone here, so it is looked up afresh.
  if (TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance) traffic->ClearViewCamera();
}

}  // namespace sv
