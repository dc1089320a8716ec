/*
 * Ties an audio source's enabled state and position to its component. Enabling lists the component
 * in a process-wide registry and frees its source to play; disabling undoes both. Live hands out
 * that registry itself, so enabling or disabling a component while walking it breaks the walk.
 */
#include "platform/audio/AudioSourceComponent.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace sv {
namespace {
std::vector<AudioSourceComponent*>& Registry() {
  static auto* live = new std::vector<AudioSourceComponent*>();
  return *live;
}
}  // namespace

// Disabled until the scene enables the component on an active object.
AudioSourceComponent::AudioSourceComponent() { source.SetEnabled(false); }

AudioSourceComponent::AudioSourceComponent(std::shared_ptr<const AudioClip> clip) : source(std::move(clip)) {
  source.SetEnabled(false);
}

AudioSourceComponent::~AudioSourceComponent() {
  auto& live = Registry();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AudioSourceComponent::FollowTransform() { source.SetPosition(GetTransform().Position()); }

const std::vector<AudioSourceComponent*>& AudioSourceComponent::Live() { return Registry(); }

void AudioSourceComponent::OnEnable() {
  Registry().push_back(this);
  // The position is copied first, so nothing started after enabling is heard from a stale place.
  FollowTransform();
  source.SetEnabled(true);
}

void AudioSourceComponent::OnDisable() {
  auto& live = Registry();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  source.SetEnabled(false);
}

}  // namespace sv
