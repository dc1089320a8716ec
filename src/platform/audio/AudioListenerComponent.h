#pragma once
// Marks the object the game is heard from (usually the camera). The AudioSystem copies its pose
// to the device every frame; with several enabled, the first one enabled is used.

#include <vector>

#include "platform/core/Component.h"

namespace sv {

class AudioListenerComponent : public Behaviour {
 public:
  ~AudioListenerComponent() override;

  /// The listener in use, or nullptr when none is enabled on an active object.
  static AudioListenerComponent* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sv
