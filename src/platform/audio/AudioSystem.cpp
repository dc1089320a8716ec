#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {

void AudioSystem::OnRender() {
  // Every moved source and the listener reach the mixer as one update.
  device.BeginUpdates();
  for (AudioSourceComponent* component : AudioSourceComponent::Live()) component->FollowTransform();
  if (AudioListenerComponent* listener = AudioListenerComponent::Active()) {
    const Transform& pose = listener->GetTransform();
    device.SetListener(pose.Position(), pose.Forward(), pose.Up());
  }
  device.EndUpdates();
  device.Advance(Time::UnscaledDeltaTime());
}

}  // namespace sv
