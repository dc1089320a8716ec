#pragma once
// Any person figure in the scene: its animator and its voice, taken from its own object when it is
// created.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Animator;
class AudioSourceComponent;

class NPCHandler : public Behaviour {
 public:
  Ref<sv::Animator> animator;
  Ref<AudioSourceComponent> audioSource;

 protected:
  void Awake() override;
};

}  // namespace sv
