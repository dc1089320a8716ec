/*
 * Keeps the enabled listeners in the order they were enabled, so that Active can hand out the one
 * enabled longest.
 */
#include "platform/audio/AudioListenerComponent.h"

#include <algorithm>

namespace sv {
namespace {
std::vector<AudioListenerComponent*>& Registry() {
  // Never freed, so a listener destroyed during static teardown can still remove itself.
  static auto* live = new std::vector<AudioListenerComponent*>();
  return *live;
}
void Remove(AudioListenerComponent* listener) {
  auto& live = Registry();
  live.erase(std::remove(live.begin(), live.end(), listener), live.end());
}
}  // namespace

// Leaves no dangling entry if OnDisable did not run; removing an absent listener does nothing.
AudioListenerComponent::~AudioListenerComponent() { Remove(this); }

AudioListenerComponent* AudioListenerComponent::Active() {
  return Registry().empty() ? nullptr : Registry().front();
}

void AudioListenerComponent::OnEnable() { Registry().push_back(this); }

void AudioListenerComponent::OnDisable() { Remove(this); }

}  // namespace sv
