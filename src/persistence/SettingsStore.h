#pragma once
// The player's settings record. The field order belongs to the stored form.

#include "state/ControlMethods.h"

namespace sv {

struct SettingsStore {
  SettingsStore() = default;
  SettingsStore(bool soundEnabled, bool musicEnabled, ControlMethods controlMethod)
      : SoundEnabled(soundEnabled), MusicEnabled(musicEnabled), ControlMethod(controlMethod) {}

  bool SoundEnabled = true;
  bool MusicEnabled = true;
  bool HeartrateSoundEnabled = true;
  ControlMethods ControlMethod = ControlMethods::Joystick;
  bool IsRightHanded = true;
  /// Rotation sensitivity slider value; the game clamps it to 10..100 when applying it.
  float RotationSensitivity = 50.0f;

  bool operator==(const SettingsStore&) const = default;
};

}  // namespace sv
