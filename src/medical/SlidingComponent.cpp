/*
 * Runs the sliding game frame by frame: input first, then the win check and spring-back, and last
 * the handle's position and tint from the resulting distance.
 */
#include "medical/SlidingComponent.h"

#include "medical/QTEDraggable.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISprite.h"

namespace sv {

void SlidingComponent::StartComponent(QTEManager& manager) { Open(manager, PromptKind::Move); }

void SlidingComponent::Close() {
  Hide();
  progress = 0.0f;
}

void SlidingComponent::Update() {
  const float dt = Time::DeltaTime();
  // A key or stick pushing along the track holds the handle as a finger does; letting go releases it.
  const float push = ApplyKeys(dt);
  RefreshKeyLabel();

  QTEDraggable* handle = draggable.Get();
  const bool held = push > 0.01f || push < -0.01f || (handle && handle->dragging);
  if (!held) {
    if (PropProgress() > WinFraction) Win(true);
    // The step shrinks with the distance left: at dt 0.02 a tenth of it goes. From dt 0.2 up the
    // clamp takes the whole distance, so a slow frame cannot throw the handle past the start.
    progress -= progress * Mathf::Clamp01(SpringRate * dt);
  }
  if (handle) handle->GetTransform().SetLocalPosition(PointAt(progress));
  const float f = PropProgress();
  // Past the winning point the saturation rises from 0 to (1 - 0.85) / 0.3 = 0.5 at the end.
  Tint(handle ? handle->sprite.Get() : nullptr,
       f > WinFraction ? Color::HSVToRGB(0.5f, (f - WinFraction) / 0.3f, 1.0f) : Color::white());
}

}  // namespace sv
