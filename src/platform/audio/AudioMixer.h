#pragma once
// A mix bus with exposed parameters read and written by name. Every source routed through it
// (explicitly with AudioSource::SetMixerGroup, or by default) is scaled by its volume and pitch.

#include <string>
#include <string_view>

namespace sv {

class AudioMixer {
 public:
  /// The first mixer made becomes the default one for sources that name none (see SetDefault).
  explicit AudioMixer(std::string name = "Master");
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& Name() const { return name; }

  /// Exposed parameters:
  ///   "MasterVolume" — decibels, clamped to -80..20; -80 (or below) is silence, 0 is unity.
  ///   "MasterPitch"  — playback-rate factor, clamped to 0..10; 1 is normal, 0 holds every source
  ///                    still and silent (it resumes where it was when the pitch comes back).
  /// Returns false (and changes nothing) for an unknown name or a value that is not a number.
  bool SetFloat(std::string_view parameter, float value);
  /// Reads a parameter into `value`; false for an unknown name.
  bool GetFloat(std::string_view parameter, float& value) const;

  /// Linear gain from "MasterVolume": 0 at -80 dB, 1 at 0 dB.
  float Gain() const { return gain; }
  float Pitch() const { return pitch; }

  /// The mixer used by sources without a mixer group; nullptr when no mixer exists.
  static AudioMixer* Default();
  /// Makes `mixer` the default (nullptr: sources without a group play unscaled).
  static void SetDefault(AudioMixer* mixer);

 private:
  void ApplyToSources();

  std::string name;
  float volumeDb = 0.0f;
  float gain = 1.0f;
  float pitch = 1.0f;
};

}  // namespace sv
