#pragma once
// A roadside prop that shatters when hit hard enough: the intact model is swapped for its broken
// pieces, smoke and a sound play, and the prop's own body stops taking part.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "props/ObjectTemplate.h"

namespace sv {

class AudioSourceComponent;
class Rigidbody;

class GibHandler : public Behaviour {
 public:
  /// Newtons (contact impulse over the physics step) from which a hit smashes the prop.
  static constexpr float SmashForce = 5000.0f;

  /// Builds the broken pieces.
  ObjectTemplate GibTemplate;
  /// The intact model.
  Ref<GameObject> OriginalObject;
  /// Smoke effect; plays while active.
  Ref<GameObject> Smoke;
  /// Found on creation.
  Ref<AudioSourceComponent> SelfAudio;
  Ref<Rigidbody> OriginalRigidbody;
  /// The pieces made by the last smash.
  Ref<GameObject> GibObject;
  bool IsSmashed = false;

  void SmashObject();
  /// Intact again: smoke stopped, pieces gone, model shown, body simulated.
  void RepairObject();

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void Awake() override;
};

}  // namespace sv
