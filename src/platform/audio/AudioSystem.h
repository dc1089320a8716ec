#pragma once
// Hooks audio into the scene's frame. At render time, after every LateUpdate, it moves each
// AudioSourceComponent's source to its object, puts the listener where the active
// AudioListenerComponent is, and lets a loopback device mix the frame's worth of audio
// (real frame time), so clips end and offsets move in step with the game when nothing is heard.

#include "platform/core/Scene.h"

namespace sv {

class AudioDevice;

class AudioSystem : public SceneSystem {
 public:
  /// `device` must outlive the system.
  explicit AudioSystem(AudioDevice& device) : device(device) {}
  void OnRender() override;

 private:
  AudioDevice& device;
};

}  // namespace sv
