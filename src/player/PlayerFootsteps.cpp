/*
 * Plays a footstep each time the walker's head-bob turns from falling to rising. FixedUpdate
 * watches PlayerHandler's HeadbobRise for that change, and Step picks the clip for the ground
 * layer and plays it through the head's source. LoadClips must have run for a step to be heard,
 * but steps are counted either way.
 */
#include "player/PlayerFootsteps.h"

#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "player/PlayerHandler.h"

namespace sv {

PlayerFootsteps::Surface PlayerFootsteps::SurfaceOfLayer(int layer) {
  const std::string_view name = Layers::LayerToName(layer);
  if (name == "Terrain") return Surface::Grass;
  if (name == "Interior") return Surface::Floor;
  return Surface::Hard;
}

std::string_view PlayerFootsteps::ClipName(Surface surface) {
  switch (surface) {
    case Surface::Grass: return "FootstepGrass";
    case Surface::Floor: return "FootstepFloor";
    case Surface::Hard: break;
  }
  return "FootstepHard";
}

// The surface's enum value is its index in `clips`, so the values must run from 0 without gaps up
// to SurfaceCount.
void PlayerFootsteps::LoadClips(SoundSynth& synth) {
  for (int i = 0; i < SurfaceCount; ++i) clips[i] = synth.GetClip(ClipName(static_cast<Surface>(i)));
}

void PlayerFootsteps::FixedUpdate() {
  const PlayerHandler* player = Player.Get();
  if (!player || !player->IsActiveAndEnabled()) return;
  // The bob turns from falling to rising as a foot lands.
  if (player->HeadbobRise && !wasRising && player->GetSpeed() > 0.05f) Step(*player);
  // Remembered so that one turn of the bob gives one step rather than one per physics step. It
  // starts true, so a bob already rising at first is not taken for a footfall.
  wasRising = player->HeadbobRise;
}

void PlayerFootsteps::Step(const PlayerHandler& player) {
  ++steps;
  lastSurface = SurfaceOfLayer(player.GroundLayer());
  AudioSourceComponent* source = Source.Get();
  const auto& clip = clips[static_cast<int>(lastSurface)];
  if (!source || !clip) return;
  if (SoundManager* sounds = SoundManager::Instance) source->Source().SetMixerGroup(sounds->MainAudioMixer);
  // A step is over long before the next one lands, so one voice serves.
  AudioSource& voice = source->Source();
  voice.SetClip(clip);
  voice.SetPitch(Random::Range(0.92f, 1.08f));
  // Half pace gives 0.55 * 0.5 = 0.275. Walking diagonally can push the speed to about 1.41, which
  // the clamp holds at full volume.
  voice.SetVolume(Volume * Mathf::Clamp01(player.GetSpeed()));
  voice.Play();
}

}  // namespace sv
