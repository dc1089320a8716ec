#include "missions/Pointer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace sv {

void Pointer::Awake() { restPosition = GetTransform().LocalPosition(); }

void Pointer::Show() {
  if (!GetGameObject().ActiveSelf()) phase = 0.0f;
  GetGameObject().SetActive(true);
}

void Pointer::Hide() { GetGameObject().SetActive(false); }

void Pointer::Update() {
  // Real time: the hints keep moving while the game is paused under a popup.
  phase += Time::UnscaledDeltaTime() * bobFrequency;
  phase -= std::floor(phase);
  const float lift = bobAmplitude * 0.5f * (1.0f - std::cos(phase * 2.0f * Mathf::PI));
  GetTransform().SetLocalPosition(restPosition + GetTransform().LocalRotation() * Vector3{0.0f, lift, 0.0f});
}

}  // namespace sv
