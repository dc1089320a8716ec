/*
 * Judges taps against the phase of a pulsing heart. Update moves size01 along a sine wave, and
 * from it come the heart's scale, its tint and the hints. HeartClicked, reached from the heart's
 * Clicked event or the confirm key, uses the size01 of the latest Update, so a tap is judged by
 * the beat last shown. Good taps raise score, a miss sets it back to zero, and ShowCharge keeps
 * the indicator in step.
 */
#include "medical/HeartComponent.h"

#include <cmath>
#include <string>

#include "medical/QTEClickable.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/ui/UISprite.h"

namespace sv {

void HeartComponent::Awake() {
  if (QTEClickable* heart = heartObject.Get()) heart->Clicked.Subscribe(this, &HeartComponent::HeartClicked);
}

void HeartComponent::OnDestroy() {
  if (QTEClickable* heart = heartObject.Get())
    heart->Clicked.Unsubscribe(this, &HeartComponent::HeartClicked);
}

void HeartComponent::StartComponent(QTEManager& manager) {
  score = 0;
  ShowCharge();
  Open(manager, PromptKind::Confirm);
}

void HeartComponent::Close() { Hide(); }

void HeartComponent::ShowCharge() {
  // The name is built from score, so a sprite must exist for each value from 0 to WinningScore.
  if (UISprite* indicator = charger.Get()) indicator->SetSpriteName("Charger" + std::to_string(score));
}

void HeartComponent::HeartClicked(bool state) {
  if (state) return;
  if (InTapWindow()) {
    score += 1;
    if (QTEManager* manager = qteManager.Get())
      manager->PlaySoundAtPlayer(SoundManager::SoundList::NotificationBeep);
  } else {
    score = 0;
  }
  ShowCharge();
  if (score >= WinningScore) Win(false);
}

void HeartComponent::Update() {
  // Keys go first, so they judge the same beat phase as a tap delivered this frame.
  const QTEInputs keys = Inputs();
  if (keys.ConfirmDown) HeartClicked(true);
  if (keys.ConfirmUp) HeartClicked(false);
  if (!GetGameObject().ActiveInHierarchy()) return;  // that tap won
  RefreshKeyLabel();

  size01 = 0.5f + 0.5f * std::sin(3.0f * static_cast<float>(Time::TimeSinceLevelLoad()));
  QTEClickable* heart = heartObject.Get();
  UISprite* heartSprite = heart ? heart->sprite.Get() : nullptr;
  if (heart) {
    const float scale = minSize + size01 * (maxSize - minSize);
    heart->GetTransform().SetLocalScale({scale, scale, scale});
  }
  UISprite* hand = handPointer.Get();
  UISprite* invite = clickSprite.Get();
  if (InTapWindow()) {
    // How far the phase is into the window. With sizeThreshold at 0.2 it runs from 0 to 0.2 as
    // size01 goes from 0.8 to 1, so the hints fade in to full alpha and the tint's saturation
    // reaches 0.5.
    const float w = size01 - (1.0f - sizeThreshold);
    if (hand && !handPointerActive) {
      hand->GetGameObject().SetActive(true);
      handPointerActive = true;
    }
    Tint(heartSprite, Color::HSVToRGB(0.5f, w / (2.0f * sizeThreshold), 1.0f));
    if (invite) {
      invite->GetGameObject().SetActive(true);
      invite->SetAlpha(w / sizeThreshold);
    }
    if (hand) hand->SetAlpha(w / sizeThreshold);
  } else {
    // The flag limits the hand's switching to the frames where the window opens or closes.
    if (handPointerActive) {
      if (hand) {
        hand->GetGameObject().SetActive(false);
        hand->SetAlpha(0.0f);
      }
      handPointerActive = false;
    }
    Tint(heartSprite, Color::white());
    if (invite) invite->GetGameObject().SetActive(false);
  }
}

}  // namespace sv
