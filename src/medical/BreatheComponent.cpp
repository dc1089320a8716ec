/*
 * Compares a handle the player moves with a target that swings on its own, and keeps a running
 * balance of matched time. Each frame applies the keys first, then places handle and target, then
 * adds or takes off the frame's time. Both positions are compared as fractions of the track.
 */
#include "medical/BreatheComponent.h"

#include <algorithm>
#include <cmath>

#include "medical/QTEDraggable.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/ui/UISprite.h"

namespace sv {

void BreatheComponent::StartComponent(QTEManager& manager) { Open(manager, PromptKind::Move); }

void BreatheComponent::Close() {
  Hide();
  progress = 0.0f;
}

void BreatheComponent::Update() {
  const float dt = Time::DeltaTime();
  ApplyKeys(dt);
  RefreshKeyLabel();

  // Swings between 0 and 1 around 0.5. The phase follows the level's clock, so the game can open
  // with the target anywhere.
  targetPosition = 0.5f + 0.5f * std::sin(static_cast<float>(Time::TimeSinceLevelLoad()));
  QTEDraggable* handle = draggable.Get();
  if (handle) handle->GetTransform().SetLocalPosition(PointAt(draggingPosition));
  Transform* target = targetObject.Get();
  if (target) target->SetLocalPosition(PointAt(magnitude * targetPosition));

  const bool onTarget = std::fabs(targetPosition - PropProgress()) < MatchWindow;
  Tint(handle ? handle->sprite.Get() : nullptr,
       onTarget ? Color::HSVToRGB(0.5f, 0.5f, 1.0f) : Color::white());
  progress = onTarget ? progress + dt : std::max(progress - dt, 0.0f);
  // The marker points back once the handle has passed it.
  if (target)
    target->SetLocalRotation(PropProgress() > targetPosition ? Quaternion::Euler(0.0f, 0.0f, 180.0f)
                                                             : Quaternion::Identity());

  if (progress > WinSeconds) {
    Win(true);
    // Cleared here as well as in Close, so a win leaves no credit for the next opening.
    progress = 0.0f;
  }
}

}  // namespace sv
