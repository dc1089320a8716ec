/*
 * Swaps the intact model for freshly built pieces on a hard enough collision, and swaps it back on
 * repair. Both directions work on the same references and update IsSmashed last; while it is set,
 * further collisions are ignored.
 */
#include "props/GibHandler.h"

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/BurstEffect.h"

namespace sv {

void GibHandler::Awake() {
  SelfAudio = GetGameObject().GetComponent<AudioSourceComponent>();
  OriginalRigidbody = GetGameObject().GetComponent<Rigidbody>();
}

void GibHandler::OnCollisionEnter(const Collision& collision) {
  if (IsSmashed) return;
  // Impulse is force times time, so dividing by the step gives the mean force: 100 N·s over a 0.02
  // s step is 5000 N, just enough to smash.
  const Vector3 force = collision.impulse / Time::FixedDeltaTime();
  if (force.Magnitude() >= SmashForce) SmashObject();
}

void GibHandler::SmashObject() {
  if (Rigidbody* body = OriginalRigidbody.Get()) body->SetIsKinematic(true);
  PlayBurst(Smoke.Get());
  if (AudioSourceComponent* audio = SelfAudio.Get()) audio->Source().Play();
  if (GameObject* model = OriginalObject.Get()) model->SetActive(false);
  if (GibTemplate) GibObject = GibTemplate(GetScene(), &GetTransform());
  IsSmashed = true;
}

void GibHandler::RepairObject() {
  StopBurst(Smoke.Get());
  if (GameObject* pieces = GibObject.Get()) Destroy(pieces);
  GibObject.Reset();
  if (GameObject* model = OriginalObject.Get()) model->SetActive(true);
  if (Rigidbody* body = OriginalRigidbody.Get()) body->SetIsKinematic(false);
  IsSmashed = false;
}

}  // namespace sv
