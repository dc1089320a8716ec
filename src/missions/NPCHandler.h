#pragma once
// A person figure in the scene: its animator and its voice. When the figure is first shown its
// animation starts at a random point of the clip, so people standing or lying side by side do not
// move in step.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Animator;
class AudioSourceComponent;

class NPCHandler : public Behaviour {
 public:
  /// The figure's own animator: set by its builder, else taken on creation (this object or below; may
  /// be empty). A figure hidden since it was built has not been created yet, so builders set it.
  Ref<sv::Animator> animator;
  /// The figure's sound source, taken on creation unless set (may be empty).
  Ref<AudioSourceComponent> audioSource;
  /// The share of a clip the animation was started ahead by, 0..1; drawn when first shown.
  float Offset() const { return offset; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  float offset = 0.0f;
  bool offsetDrawn = false;
};

}  // namespace sv
