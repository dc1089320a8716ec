#include "props/BurstEffect.h"

#include "platform/core/GameObject.h"

namespace sv {

void PlayBurst(GameObject* effect) {
  if (!effect) return;
  // Off and on again so an effect still showing from last time starts over.
  effect->SetActive(false);
  effect->SetActive(true);
}

void StopBurst(GameObject* effect) {
  if (effect) effect->SetActive(false);
}

}  // namespace sv
