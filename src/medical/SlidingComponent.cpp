#include "medical/SlidingComponent.h"

#include <algorithm>

#include "medical/QTEDraggable.h"
#include "medical/QTEManager.h"
#include "medical/QTETrack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISprite.h"

namespace sv {

float SlidingComponent::PropProgress() const { return QTETrack::Fraction(progress, magnitude); }

void SlidingComponent::Awake() {
  QTETrack::Setup(origin.Get(), end.Get(), direction, magnitude);
  if (QTEDraggable* handle = draggable.Get()) handle->Dragged.Subscribe(this, &SlidingComponent::Drag);
}

void SlidingComponent::OnDestroy() {
  if (QTEDraggable* handle = draggable.Get()) handle->Dragged.Unsubscribe(this, &SlidingComponent::Drag);
}

void SlidingComponent::StartComponent(QTEManager& manager) { Open(manager, PromptKind::Move); }

void SlidingComponent::Close() {
  Hide();
  progress = 0.0f;
}

void SlidingComponent::Drag(Vector2 delta) {
  MoveHandle(QTETrack::Project(GetTransform(), delta, direction));
}

void SlidingComponent::MoveHandle(float distance) {
  progress = std::clamp(progress + distance, 0.0f, magnitude);
}

void SlidingComponent::Update() {
  const float dt = Time::DeltaTime();
  // A key or stick pushing along the track holds the handle as a finger does; letting go releases it.
  const float push = QTETrack::Project(GetTransform(), Inputs().Move, direction);
  const bool keyHeld = push > 0.01f || push < -0.01f;
  MoveHandle(push * keyTrackSpeed * magnitude * dt);
  RefreshKeyLabel();

  QTEDraggable* handle = draggable.Get();
  const bool held = keyHeld || (handle && handle->dragging);
  if (!held) {
    if (PropProgress() > WinFraction) {
      QTEManager* manager = qteManager.Get();
      if (manager) manager->FinishQTE();
      Close();
      if (manager) manager->PlaySoundAtPlayer(SoundManager::SoundList::AudioFeedback);
    }
    progress -= progress * Mathf::Clamp01(SpringRate * dt);
  }
  if (handle) handle->GetTransform().SetLocalPosition(QTETrack::PointAt(origin.Get(), direction, progress));
  const float f = PropProgress();
  Tint(handle ? handle->sprite.Get() : nullptr,
       f > WinFraction ? Color::HSVToRGB(0.5f, (f - WinFraction) / 0.3f, 1.0f) : Color::white());
}

}  // namespace sv
