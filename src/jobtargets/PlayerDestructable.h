#pragma once
// A job target the player breaks on foot through the "Break" quick-time event: the model goes, the
// burst plays, and listeners are told once.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class PlayerDestructable : public Behaviour {
 public:
  Ref<GameObject> destructable;
  Ref<GameObject> particles;
  bool exploded = false;
  Event<> OnDestroyed;

  /// Breaks it (once until CleanUp).
  void Explode();
  /// Intact again: not exploded, model shown.
  void CleanUp();
};

}  // namespace sv
