/*
 * Runs a tapping game in which an object must grow faster than it shrinks. Taps come from the
 * object's Clicked event or the confirm key, and both end in ObjectClicked, which adds to
 * currentSize and tests for the win. Update takes the shrinkage off each frame and shows the size.
 */
#include "medical/BreakingComponent.h"

#include "medical/QTEClickable.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace sv {

void BreakingComponent::Awake() {
  if (QTEClickable* object = growingObject.Get())
    object->Clicked.Subscribe(this, &BreakingComponent::ObjectClicked);
}

void BreakingComponent::OnDestroy() {
  if (QTEClickable* object = growingObject.Get())
    object->Clicked.Unsubscribe(this, &BreakingComponent::ObjectClicked);
}

void BreakingComponent::StartComponent(QTEManager& manager) {
  currentSize = startSize;
  Open(manager, PromptKind::Confirm);
}

void BreakingComponent::Close() { Hide(); }

void BreakingComponent::ObjectClicked(bool state) {
  if (state) return;
  currentSize += TapGrowth;
  QTEManager* manager = qteManager.Get();
  if (manager) manager->PlaySoundAtPlayer(SoundManager::SoundList::AudioFeedback);
  // Tested at the tap, before the next shrink. From 1.0, two taps reach 2.0 only if no frame
  // shrinks the object between them.
  if (currentSize >= maxSize) Win(false);
}

void BreakingComponent::Update() {
  const QTEInputs keys = Inputs();
  if (keys.ConfirmUp) ObjectClicked(false);
  if (!GetGameObject().ActiveInHierarchy()) return;  // that tap won
  RefreshKeyLabel();

  currentSize = Mathf::Clamp(currentSize - ShrinkRate * Time::DeltaTime(), minSize, maxSize);
  if (QTEClickable* object = growingObject.Get())
    object->GetTransform().SetLocalScale({currentSize, currentSize, currentSize});
}

}  // namespace sv
