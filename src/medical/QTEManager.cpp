/*
 * Keeps track of the one active mini-game and of who waits for its win. StartQTE picks a panel by
 * object name, and the mini-game later calls FinishQTE, or the level's end calls FailQTE; both
 * leave no active game and an empty QTEComplete.
 */
#include "medical/QTEManager.h"

#include <utility>

#include "medical/QTEComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {

QTEManager* QTEManager::Instance = nullptr;

void QTEManager::Awake() { Instance = this; }

void QTEManager::OnDestroy() {
  // A newer manager may have taken over Instance, and its entry must stay.
  if (Instance == this) Instance = nullptr;
}

void QTEManager::StartQTE(std::string_view name) {
  for (const Ref<QTEComponent>& entry : QTEs) {
    QTEComponent* qte = entry.Get();
    if (!qte || qte->GetGameObject().Name() != name) continue;
    // Set before the start, so a win during StartComponent would still be cleared by FinishQTE.
    activeQTE = qte;
    qte->StartComponent(*this);
    return;
  }
}

void QTEManager::FinishQTE() {
  // Emptied before the subscribers run: one of them may start the next mini-game and subscribe to it.
  Event<> subscribers = std::move(QTEComplete);
  QTEComplete = Event<>();
  activeQTE.Reset();
  subscribers.Invoke();
}

void QTEManager::FailQTE() {
  if (QTEComponent* qte = activeQTE.Get()) qte->Close();
  activeQTE.Reset();
  QTEComplete.Clear();
}

void QTEManager::SetInputs(const QTEInputs& value) {
  inputs = value;
  inputsFrame = Time::FrameCount();
}

// The frame stamp makes old input expire by itself, so a ConfirmDown cannot be read again a frame
// later.
QTEInputs QTEManager::Inputs() const { return inputsFrame == Time::FrameCount() ? inputs : QTEInputs{}; }

void QTEManager::SetPromptKeys(std::string confirm, std::string move) {
  confirmKey = std::move(confirm);
  moveKey = std::move(move);
}

void QTEManager::PlaySoundAtPlayer(SoundManager::SoundList sound) const {
  SoundManager* sounds = SoundManager::Instance;
  if (!sounds) return;
  if (const Transform* camera = PlayerCamera.Get())
    sounds->PlaySound(sound, camera->Position(), 1.0f, 1.0f, false);
  else
    sounds->PlaySound(sound, 1.0f, 1.0f, false);
}

}  // namespace sv
