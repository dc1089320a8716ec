/*
 * Rebuilds the rope's line from its joints each frame, summing the gaps on the way, so the stored
 * length and the drawn points agree.
 */
#include "rope/RopeHandler.h"

#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

namespace sv {

RopeHandler* RopeHandler::Instance = nullptr;

void RopeHandler::Awake() {
  if (Instance == nullptr) Instance = this;
  if (GroundLayers == 0) GroundLayers = Layers::GetMask({"Default", "Road", "Terrain", "Buildings"});
}

void RopeHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RopeHandler::Update() {
  ropeLine.clear();
  float length = 0.0f;
  for (const Ref<Transform>& joint : RopeJoints) {
    const Transform* t = joint.Get();
    if (!t) continue;
    const Vector3 p = t->Position();
    // The first point has no gap before it. An empty joint is skipped, which joins its neighbours
    // directly.
    if (!ropeLine.empty()) length += Vector3::Distance(ropeLine.back(), p);
    ropeLine.push_back(p);
  }
  CurRopeDistance = length;
  if (LineRenderer* line = RopeRenderer.Get()) {
    line->SetUseWorldSpace(true);
    line->SetPositions(ropeLine);
  }
}

float RopeHandler::GetRopeJointDistance() const {
  // Divides by points, not gaps: three joints 1 m apart measure 2 m and give about 0.67.
  return RopeJoints.empty() ? 0.0f : CurRopeDistance / static_cast<float>(RopeJoints.size());
}

}  // namespace sv
