#include "world/CityView.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace sv {

namespace {
// A little beyond where the fog has swallowed everything.
constexpr float kPastTheFog = 1.05f;
// The view whose settings the renderer holds: a map switched off after the next one came on leaves
// the next one's alone.
const CityView* current = nullptr;
}  // namespace

void CityView::OnEnable() {
  Renderer* renderer = GetScene().GetSystem<Renderer>();
  if (!renderer) return;
  RenderSettings& s = renderer->Settings();
  s.drawDistance = s.fog ? std::max(s.fogEnd, 50.0f) * kPastTheFog : 0.0f;
  s.wrapPeriod = WrapPeriod;
  current = this;
}

void CityView::OnDisable() {
  Renderer* renderer = GetScene().GetSystem<Renderer>();
  if (!renderer || current != this) return;
  current = nullptr;
  renderer->Settings().drawDistance = 0.0f;
  renderer->Settings().wrapPeriod = 0.0f;
}

}  // namespace sv
