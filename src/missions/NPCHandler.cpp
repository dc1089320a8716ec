#include "missions/NPCHandler.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace sv {

void NPCHandler::Awake() {
  if (!animator) animator = GetGameObject().GetComponentInChildren<sv::Animator>(true);
  if (!audioSource) audioSource = GetGameObject().GetComponentInChildren<AudioSourceComponent>(true);
}

void NPCHandler::OnEnable() {
  if (offsetDrawn) return;
  offsetDrawn = true;
  offset = Random::Value();
  // The animators have no float parameters; a start this far into the playing clip gives the same
  // spread of phases.
  sv::Animator* figure = animator.Get();
  const AnimatorController* controller = figure ? figure->Controller() : nullptr;
  if (!controller) return;
  const int state = controller->FindState(figure->CurrentStateName());
  if (state < 0) return;
  const AnimationClip* clip = controller->States[static_cast<size_t>(state)].Clip.get();
  if (clip) figure->Advance(offset * clip->Length);
}

}  // namespace sv
