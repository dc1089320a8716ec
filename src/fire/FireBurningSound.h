#pragma once
// The crackle of one fire: its looping source plays while the fire burns, as loud as the fire is
// strong (full at health 1 and above), and stops when the fire is out.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class AudioSourceComponent;
class FireHandler;

class FireBurningSound : public Behaviour {
 public:
  /// A looping, spatial source with the burning clip, and the fire it follows (scene).
  Ref<AudioSourceComponent> Source;
  Ref<FireHandler> Fire;
  /// Volume 0..1 at full health.
  float MaxVolume = 0.8f;

  /// Metres within which a fire is heard at full level, and beyond which it fades no further.
  static constexpr float HeardFullWithin = 4.0f;
  static constexpr float HeardUpTo = 80.0f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool playing = false;
};

}  // namespace sv
