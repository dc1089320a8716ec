#include "fire/FireBurningSound.h"

#include "fire/FireHandler.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/math/Mathf.h"

namespace sv {

void FireBurningSound::Update() {
  if (!Source || !Fire) return;
  AudioSource& source = Source->Source();
  if (Fire->IsFireExtinguished) {
    if (playing) source.Stop();
    playing = false;
    return;
  }
  source.SetVolume(MaxVolume * Mathf::Clamp01(Fire->FireHealth));
  // Started on the change only, so the loop runs on without a restart.
  if (!playing) source.Play();
  playing = true;
}

// The source stops with its object; it starts again when the location is lit.
void FireBurningSound::OnDisable() { playing = false; }

}  // namespace sv
