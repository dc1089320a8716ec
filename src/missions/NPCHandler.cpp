#include "missions/NPCHandler.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"

namespace sv {

// The animator has no float parameters, so idle figures are not put out of step by an "Offset".
void NPCHandler::Awake() {
  if (!animator) animator = GetGameObject().GetComponentInChildren<sv::Animator>(true);
  if (!audioSource) audioSource = GetGameObject().GetComponent<AudioSourceComponent>();
}

}  // namespace sv
