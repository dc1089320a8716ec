/*
 * Shared steps for opening, labelling and winning a mini-game; derived classes supply
 * StartComponent and Close and reach the manager through the reference Open stores.
 */
#include "medical/QTEComponent.h"

#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace sv {

void QTEComponent::Open(QTEManager& manager, PromptKind kind) {
  // Manager and prompt are set first because RefreshKeyLabel reads both, and the label is right
  // before the panel appears.
  qteManager = &manager;
  prompt = kind;
  RefreshKeyLabel();
  GetGameObject().SetActive(true);
}

void QTEComponent::Tint(UIWidget* widget, Color rgb) {
  if (!widget) return;
  rgb.a = widget->Alpha();
  widget->SetColor(rgb);
}

void QTEComponent::Hide() { GetGameObject().SetActive(false); }

void QTEComponent::Win(bool feedbackSound) {
  QTEManager* manager = qteManager.Get();
  // Subscribers run here, while the panel is still open; the sound comes last, after Close.
  if (manager) manager->FinishQTE();
  Close();
  if (manager && feedbackSound) manager->PlaySoundAtPlayer(SoundManager::SoundList::AudioFeedback);
}

QTEInputs QTEComponent::Inputs() const {
  const QTEManager* manager = qteManager.Get();
  return manager ? manager->Inputs() : QTEInputs{};
}

void QTEComponent::RefreshKeyLabel() {
  UILabel* label = keyLabel.Get();
  const QTEManager* manager = qteManager.Get();
  if (!label || !manager) return;
  const std::string& key = prompt == PromptKind::Confirm ? manager->ConfirmKey() : manager->MoveKey();
  if (label->Text() != key) label->SetText(key);
}

}  // namespace sv
